function cookbook_ode_jet(outdir)
%COOKBOOK_ODE_JET  Transfer maps of any ODE by jet transport: Kepler STM, pendulum energy, Henon-Heiles Poincare map.
%   ode78 and ode45 on a tpoly initial state x0 + tpoly(n, D) integrate
%   the ODE with the state carried as a Taylor map of the initial
%   deviations: one integration gives the whole transfer map to order D,
%   and with an event the map to a section (a Poincare map) and the time
%   of flight, both as Taylor maps. Three cases, each checked against
%   pointwise integration with the host's own ode45:
%
%   1. A Kepler orbit (eccentricity 0.21), one revolution, order 5: the
%      state-transition matrix (the linear part) against central
%      differences, its symplectic form, and the map at sample deviations.
%   2. The pendulum at large amplitude (2.5 rad, 80% of the way to the
%      separatrix in angle) over five periods, order 8: the energy of the
%      jet, a Taylor map itself, stays that of the initial jet coefficient
%      by coefficient.
%   3. The Henon-Heiles system at energy 1/12 on the section x = 0 (px >
%      0): the Poincare map in (y, py) as a Taylor map of order 10 about
%      its fixed point (found by Newton's method on the map itself), and
%      the return time as a Taylor map, the map iterated from a
%      few starting points, beside pointwise tracking of the same points.
%      The picture goes to cookbook_ode_jet.png in outdir (default the
%      current folder), drawn without a window.
%
%   Run: cookbook_ode_jet (the plug-ins and the tpoly class on the path).
%
%   See also ODE78, ODE45, TPOLY, EVALUATE, LINEAR.

if nargin < 1
  outdir = pwd;
end
tight = odeset('RelTol', 1e-13, 'AbsTol', 1e-15);

% 1. Kepler: r'' = -r/|r|^3 from r = (1, 0), v = (0, 1.1).
fk = @(t, x) [x(3); x(4); -x(1) ./ (x(1) .^ 2 + x(2) .^ 2) .^ 1.5; ...
              -x(2) ./ (x(1) .^ 2 + x(2) .^ 2) .^ 1.5];
x0 = [1; 0; 0; 1.1];
T = 2 * pi * (1 / (2 - 1.1 ^ 2)) ^ 1.5;
tic;
[t, X] = ode78(fk, [0 T], x0 + tpoly(4, 5), odeset('RelTol', 1e-12, 'AbsTol', 1e-12));
tjet = toc;
M = X(end, :).';
Phi = linear(M);
e = 1e-5;
CD = zeros(4);
for k = 1:4
  dk = e * ((1:4).' == k);
  [~, yp] = ode45(fk, [0 T], x0 + dk, tight);
  [~, ym] = ode45(fk, [0 T], x0 - dk, tight);
  CD(:, k) = (yp(end, :) - ym(end, :)).' / (2 * e);
end
J = [zeros(2), eye(2); -eye(2), zeros(2)];
fprintf('\n1. Kepler orbit, one revolution (T = %.4f), order 5: %d steps, %.1f s\n', T, ...
        numel(t) - 1, tjet);
fprintf('   state-transition matrix (the linear part of the map):\n');
fprintf('   %10.4f %10.4f %10.4f %10.4f\n', Phi.');
fprintf('   against central differences of pointwise runs: %.1e (relative)\n', ...
        max(abs(Phi(:) - CD(:))) / max(abs(CD(:))));
fprintf('   symplectic: |Phi'' J Phi - J| = %.1e\n', max(max(abs(Phi.' * J * Phi - J))));
fprintf('   deviation    |map - pointwise| (the truncation at order 5: about s^6)\n');
for s = [1e-4 1e-3 1e-2]
  d = s * [1; -1; 1; 1] / 2;
  [~, y] = ode45(fk, [0 T], x0 + d, tight);
  fprintf('   %9.0e    %.1e\n', s, max(abs(evaluate(M, d) - y(end, :).')));
end

% 2. Pendulum at amplitude 2.5 over five periods.
fp = @(t, x) [x(2); -sin(x(1))];
q0 = 2.5;
P5 = 5 * 4 * ellipke(sin(q0 / 2) ^ 2);
z = tpoly(2, 8);
tic;
[t, X] = ode78(fp, [0 P5], [q0; 0] + z, odeset('RelTol', 1e-12, 'AbsTol', 1e-12));
tjet = toc;
H0 = coeffs(0.5 * z(2) .^ 2 - cos(q0 + z(1)));
H = coeffs(0.5 * X(end, 2) .^ 2 - cos(X(end, 1)));
fprintf('\n2. Pendulum from q = %.1f at rest, five periods (t = %.3f), order 8: %d steps, %.1f s\n', ...
        q0, P5, numel(t) - 1, tjet);
fprintf('   energy p^2/2 - cos(q) of the jet against the initial one, degree by degree:\n');
fprintf(['   (the energy of a jet whose coefficients grow over the periods is a sum\n', ...
         '   of large terms that cancel: compare the change with those terms)\n']);
fprintf('   degree  energy coefficient  map coefficient  largest change\n');
C = coeffs(X(end, :));
first = cumsum([1, arrayfun(@(k) ntrm(2, k), 0:8)]);
for k = 0:8
  at = first(k + 1):first(k + 2) - 1;
  fprintf('   %6d  %18.3e  %15.3e  %14.1e\n', k, max(abs(H0(at))), max(max(abs(C(:, at)))), ...
          max(abs(H(at) - H0(at))));
end
M = X(end, :).';
d = [0.01 -0.01 0.005; 0.005 0.01 -0.01];
Y = zeros(size(d));
for k = 1:size(d, 2)
  [~, y] = ode45(fp, [0 P5], [q0; 0] + d(:, k), tight);
  Y(:, k) = y(end, :).';
end
fprintf('   map against pointwise runs at deviations of 1e-2: %.1e\n', ...
        max(max(abs(evaluate(M, d) - Y))));

% 3. Henon-Heiles, H = (px^2 + py^2 + x^2 + y^2)/2 + x^2 y - y^3/3 = 1/12,
% the section x = 0 crossed with px > 0; the map in (y, py), px from
% the energy. The state is (x, y, px, py).
E = 1/12;
fh = @(t, s) [s(3); s(4); -s(1) - 2 * s(1) .* s(2); -s(2) - s(1) .^ 2 + s(2) .^ 2];
oe = odeset('RelTol', 1e-12, 'AbsTol', 1e-12, 'Events', @(t, s) deal(s(1), 1, 1));
fprintf('\n3. Henon-Heiles at E = 1/12, section x = 0: the fixed point of the Poincare map\n');
fprintf('   by Newton''s method on the order-1 map (its linear part the Jacobian)\n');
p = [0.2; 0.1];
w = tpoly(2, 1);
for it = 1:8
  [~, ~, te, Xe] = ode78(fh, [0 20], on_section(E, p(1) + w(1), p(2) + w(2)), oe);
  Pm = [Xe(2); Xe(4)];
  c = constant(Pm);
  fprintf('   Newton %d: (y, py) = (%.12f, %.12f), |P(p) - p| = %.1e\n', it, p, norm(c - p));
  if norm(c - p) < 1e-13
    break
  end
  p = p - (linear(Pm) - eye(2)) \ (c - p);
end
D = 10;
w = tpoly(2, D);
tic;
[~, ~, te, Xe] = ode78(fh, [0 20], on_section(E, p(1) + w(1), p(2) + w(2)), oe);
tmap = toc;
Pm = [Xe(2); Xe(4)];
fprintf('   the Poincare map about it at order %d: %.1f s\n', D, tmap);
lambda = eig(linear(Pm));
fprintf('   return time %.6f, eigenvalues %.4f +- %.4fi (|lambda| = %.12f): elliptic\n', ...
        constant(te), real(lambda(1)), abs(imag(lambda(1))), abs(lambda(1)));
fprintf('   the return time to degree 2 in the deviations (dy, dpy) from the fixed point:\n');
fprintf('   %s\n', char(truncate(te, 2), {'dy', 'dpy'}));
% Iterates of the map from points (p(1) + r, p(2)), against pointwise
% tracking of the same points through as many returns.
radii = [0.03 0.06 0.09 0.12];
n_iter = 80;
mapped = cell(size(radii));
tracked = cell(size(radii));
tic;
for k = 1:numel(radii)
  v = [radii(k); 0];
  V = zeros(2, n_iter);
  for j = 1:n_iter
    v = evaluate(Pm, v) - p;
    V(:, j) = v + p;
  end
  mapped{k} = V;
end
tmap = toc;
tic;
ot = odeset('RelTol', 1e-10, 'AbsTol', 1e-11, 'Events', @(t, s) deal(s(1), 0, 1));
for k = 1:numel(radii)
  s0 = on_section(E, p(1) + radii(k), p(2));
  [~, ~, ~, ye] = ode45(fh, [0 6.2 * n_iter], s0, ot);
  ye = ye(ye(:, 3) > 0, :);
  tracked{k} = ye(2:min(end, n_iter + 1), [2 4]).';
end
ttrack = toc;
% Octave's ode45 places an event with its interpolant, whose state is off
% by about 1e-5 here at RelTol 1e-10. For the comparison, each return
% again: its time from the events, the state there by a run without
% events at tight tolerances, then two Newton steps in time along the
% flow, s <- s - (x / px) f(s), onto the section.
returns = 10;
gap = zeros(size(radii));
for k = 1:numel(radii)
  s = on_section(E, p(1) + radii(k), p(2));
  for j = 1:returns
    [~, ~, te1] = ode45(fh, [0 7], s, ot);
    [~, y] = ode45(fh, [0 te1(end)], s, tight);
    s = y(end, :).';
    for r = 1:2
      s = s - s(1) / s(3) * fh(0, s);
    end
    gap(k) = max(gap(k), max(abs(mapped{k}(:, j) - s([2 4]))));
  end
end
fprintf('   %d iterates of the order-%d map from %d points: %.2f s; pointwise tracking %.1f s\n', ...
        n_iter, D, numel(radii), tmap, ttrack);
fprintf('   first %d returns, map against refined tracking, by starting radius:', returns);
fprintf(' %.0e', gap);
fprintf('\n');

quiet = warning('off', 'Octave:gnuplot-graphics');
fig = figure('visible', 'off');
subplot(1, 2, 1);
hold on;
for k = 1:numel(radii)
  plot(mapped{k}(1, :), mapped{k}(2, :), '.', 'markersize', 4);
end
plot(p(1), p(2), 'k+');
title(sprintf('Poincare map, order %d Taylor map', D));
xlabel('y');
ylabel('p_y');
axis equal;
subplot(1, 2, 2);
hold on;
for k = 1:numel(radii)
  plot(tracked{k}(1, :), tracked{k}(2, :), '.', 'markersize', 4);
end
plot(p(1), p(2), 'k+');
title('pointwise tracking (ode45)');
xlabel('y');
ylabel('p_y');
axis equal;
file = fullfile(outdir, 'cookbook_ode_jet.png');
print(fig, file, '-dpng', '-r100');
close(fig);
warning(quiet);
fprintf('   the section: %s\n', file);
end

function X0 = on_section(E, y, py)
% The state (x, y, px, py) on the section x = 0, px > 0 from the energy E;
% y and py numbers or tpoly values.
px = sqrt(2 * E - py .^ 2 - y .^ 2 + 2 * y .^ 3 / 3);
X0 = [0 * y; y; px; py];
end
