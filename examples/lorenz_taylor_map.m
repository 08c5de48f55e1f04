function lorenz_taylor_map()
%LORENZ_TAYLOR_MAP  The toolbox at work: the Taylor map of the flow of the Lorenz system.
%   The Lorenz field f(x, y, z) = (s(y - x), x(r - z) - y, xy - b z) is a
%   polynomial vector field of degree 2. The time-T map of its flow, as a
%   polynomial map truncated at degree D, is its Lie series
%       phi_T = sum_k T^k/k! L_f^k(id),
%   where L_f is the derivative along f (liedv) and id the identity map.
%   The demonstration builds phi_T for D = 1..8 and checks it against the
%   mathematics:
%     - its values (pows) against a numerical integration (ode45);
%     - phi_T composed with itself (subst) against phi_2T, degree by degree;
%     - the determinant of its Jacobian (gradmat) against Liouville's
%       formula exp(-(s + 1 + b) T), the field's divergence being constant;
%     - the Jacobian against finite differences of the map;
%     - the field's quadratic terms formed as products (polprod), and the
%       product rule of L_f.
%   Needs the plug-ins pows, polprod, gradmat, liedv, subst on the path.

sigma = 10;
rho = 28;
beta = 8 / 3;
T = 0.05;
degrees = 1:8;
nvars = 3;
nmap = [nvars nvars];  % size matrix: 3 components over one sub-vector of 3 variables

field = lorenz_field(sigma, rho, beta);
check_products(field);

points = sample_points(20, 0.8);
flow_T = integrate(sigma, rho, beta, T, points);
liouville = exp(-(sigma + 1 + beta) * T);

fprintf('\nTaylor map of the time-%g flow of the Lorenz system (s = %g, r = %g, b = %.4g),\n', ...
        T, sigma, rho, beta);
fprintf('evaluated at %d points within radius 0.8 of the origin.\n\n', size(points, 2));
fprintf('  degree  coefficients  |map - ode45|  |map o map - map(2T)|  |det J - exp(-%.4gT)|\n', ...
        sigma + 1 + beta);
for D = degrees
  map = lie_map(field, T, D);
  map2 = lie_map(field, 2 * T, D);
  values = map * monomials_at(points, [1 D]);
  flow_error = max(abs(values(:) - flow_T(:)));

  % phi_T o phi_T and phi_2T agree in every degree up to D: the truncated
  % composition of maps without constant terms keeps degrees <= D exactly.
  composed = subst(map, nmap, [1 D], map, nmap, [1 D], [1 D]);
  composition_error = max(abs(composed(:) - map2(:)));

  determinant_error = 0;
  for j = 1:size(points, 2)
    J = jacobian_at(map, D, points(:, j));
    determinant_error = max(determinant_error, abs(det(J) - liouville));
  end
  fprintf('  %4d  %10d     %12.3e   %18.3e   %20.3e\n', D, ntrmsum(nvars, 1, D), flow_error, ...
          composition_error, determinant_error);
end

D = degrees(end);
map = lie_map(field, T, D);
fd_error = 0;
for j = 1:size(points, 2)
  p = points(:, j);
  fd_error = max(fd_error, max(max(abs(jacobian_at(map, D, p) - finite_differences(map, D, p)))));
end
fprintf('\nJacobian of the degree-%d map (gradmat) against central differences: %.3e\n', D, ...
        fd_error);
fprintf('The flow error falls with the degree until it meets the integration''s own accuracy.\n');
end

% The Lorenz field as a coefficient matrix over degrees 1..2 (columns x, y,
% z, then x^2, xy, xz, y^2, yz, z^2): the linear part A*x plus Q(x)*x,
% whose quadratic terms polprod forms as the product of the 3-by-3 matrix
% Q(x) = [0 0 0; 0 0 -x; 0 x 0], linear in x, and the identity map.
function field = lorenz_field(sigma, rho, beta)
A = [-sigma sigma 0; rho -1 0; 0 0 -beta];
Q = zeros(9, 3);  % the 3-by-3 matrix row by row, one column per variable
Q(6, 1) = -1;     % entry (2,3) is -x
Q(8, 1) = 1;      % entry (3,2) is x
quadratic = polprod(Q, [3 3 3], 1, eye(3), [3 3], 1, 2);
expected = zeros(3, 6);
expected(2, 3) = -1;  % -x*z
expected(3, 2) = 1;   % x*y
if ~isequal(quadratic, expected)
  error('polytrunc:lorenz_taylor_map:field', 'polprod gave the wrong quadratic terms of the Lorenz field');
end
field = [A, quadratic];
end

% The product rule L_f(u v) = u L_f(v) + v L_f(u), for u = x + 2y^2 and
% v = z - x y, both sides formed with polprod and liedv.
function check_products(field)
nf = [1 3];        % one component over 3 variables
pf = [1 1 3];      % the same as a 1-by-1 matrix for polprod
u = [1 0 0, 0 0 0 2 0 0];   % degrees 1..2
v = [0 0 1, 0 -1 0 0 0 0];
uv = polprod(u, pf, [1 2], v, nf, [1 2], [2 4]);
lhs = liedv(uv, nf, [2 4], field, [3 3], [1 2], [2 5]);
Lu = liedv(u, nf, [1 2], field, [3 3], [1 2], [1 3]);
Lv = liedv(v, nf, [1 2], field, [3 3], [1 2], [1 3]);
rhs = polprod(u, pf, [1 2], Lv, nf, [1 3], [2 5]) + polprod(v, pf, [1 2], Lu, nf, [1 3], [2 5]);
fprintf('Lorenz field: quadratic terms from polprod as expected; product rule of liedv: %.1e\n', ...
        max(abs(lhs - rhs)));
end

% phi_T truncated at degree D, degrees 1..D (the origin is fixed): the Lie
% series summed until its terms no longer change the sum.
function map = lie_map(field, T, D)
nmap = [3 3];
term = zeros(3, ntrmsum(3, 1, D));
term(:, 1:3) = eye(3);
map = term;
for k = 1:200
  term = liedv(term, nmap, [1 D], field, nmap, [1 2], [1 D]) * (T / k);
  map = map + term;
  if max(abs(term(:))) <= eps * max(abs(map(:)))
    break;
  end
end
end

% One column of monomials per point.
function m = monomials_at(points, d)
m = zeros(ntrmsum(3, d(1), d(end)), size(points, 2));
for j = 1:size(points, 2)
  m(:, j) = pows(points(:, j), 3, d);
end
end

% The Jacobian matrix of the map at p: gradmat gives the 3-by-3 matrix of
% polynomials row by row over degrees 0..D-1.
function J = jacobian_at(map, D, p)
dmap = gradmat(map, [3 3], [1 D], 3, [0 D - 1]);
J = reshape(dmap * pows(p, 3, [0 D - 1]), 3, 3).';
end

function J = finite_differences(map, D, p)
h = 1e-5;
J = zeros(3, 3);
for c = 1:3
  e = zeros(3, 1);
  e(c) = h;
  J(:, c) = map * (pows(p + e, 3, [1 D]) - pows(p - e, 3, [1 D])) / (2 * h);
end
end

% Deterministic points spread through the ball of the given radius.
function points = sample_points(count, radius)
points = zeros(3, count);
for j = 1:count
  direction = 2 * mod(j * [0.6180339887; 0.7548776662; 0.5698402910], 1) - 1;
  points(:, j) = radius * (j / count)^(1 / 3) * direction / norm(direction);
end
end

function values = integrate(sigma, rho, beta, T, points)
rhs = @(t, x) [sigma * (x(2) - x(1)); x(1) * (rho - x(3)) - x(2); x(1) * x(2) - beta * x(3)];
options = odeset('RelTol', 1e-13, 'AbsTol', 1e-15);
values = zeros(size(points));
for j = 1:size(points, 2)
  [~, x] = ode45(rhs, [0 T], points(:, j), options);
  values(:, j) = x(end, :).';
end
end
