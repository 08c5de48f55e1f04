function cookbook_pendulum_flow()
%COOKBOOK_PENDULUM_FLOW  Flow of a vector field as a Lie series: the pendulum, against ode45.
%   The pendulum q' = p, p' = -sin(q) is expanded about its rest point
%   (0, 0): the field G = (p, -sin(q)) is a tpoly of order D whose sin is
%   the Taylor series of sin. flow(G, T) sums the Lie series
%   sum_k T^k/k! L_G^k(x) into the time-T map, a tpoly of order D. The
%   table compares it with ode45 at points on a circle of radius 0.5 about
%   the rest point, for increasing D, and checks the map's Jacobian
%   determinant, which is 1 for a Hamiltonian flow (area preserving).
%   Finally the time-2T map is formed as the time-T map composed with
%   itself (the field has no constant part, so nothing is lost).
%
%   Run: cookbook_pendulum_flow (the plug-ins and the tpoly class on the path).
%
%   See also TPOLY, FLOW, LIE, COMPOSE, JACOBIAN.

T = 1;
r = 0.5;
t = linspace(0, 2 * pi, 9);
X = r * [cos(t(1:8)); sin(t(1:8))];
options = odeset('RelTol', 1e-12, 'AbsTol', 1e-14);
Y = zeros(size(X));
for k = 1:size(X, 2)
  [~, traj] = ode45(@(s, y) [y(2); -sin(y(1))], [0 T], X(:, k), options);
  Y(:, k) = traj(end, :).';
end

fprintf('\nPendulum q'' = p, p'' = -sin(q): time-%g map as a Lie series\n', T);
fprintf('at %d points of radius %g about the rest point\n\n', size(X, 2), r);
fprintf('  order  |map - ode45|  |det J - 1| at the points\n');
for D = [3 5 7 9 11 13]
  x = tpoly(2, D);
  G = [x(2); -sin(x(1))];
  P = flow(G, T);
  J = jacobian(P);
  detJ = zeros(1, size(X, 2));
  for k = 1:size(X, 2)
    detJ(k) = det(evaluate(J, X(:, k)));
  end
  fprintf('  %5d  %13.2e  %11.2e\n', D, max(max(abs(evaluate(P, X) - Y))), max(abs(detJ - 1)));
end
P2 = compose(P, P);
fprintf('\nTime-%g map by composition against flow(G, %g): largest coefficient\n', 2 * T, 2 * T);
fprintf('difference %.2e (order %d).\n', max(max(abs(coeffs(P2) - coeffs(flow(G, 2 * T))))), D);
end
