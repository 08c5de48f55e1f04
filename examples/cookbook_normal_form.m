function cookbook_normal_form(png)
%COOKBOOK_NORMAL_FORM  Normal form of a ring's one-turn map: tunes, chromaticity, amplitude detuning, a driving term, against tracking.
%   A small ring of four FODO cells of thin elements in two planes with
%   the momentum deviation d as a parameter: variables (x, px, y, py | d),
%   tpoly([4; 1], D). Each cell is half a focusing quadrupole with a
%   sextupole, a drift, a thin bend, a drift, a defocusing quadrupole with
%   a sextupole, a drift, a thin bend with an octupole, a drift and the
%   other half of the focusing quadrupole. The magnets' kicks scale with
%   1/(1 + d) and each bend kicks by theta d/(1 + d), so that the closed
%   orbit moves with d. The cell is written once, on a cell array of
%   coordinates, and serves for the Taylor map (tpoly algebra) and for
%   tracking (numbers) alike.
%
%   S = normalform(M) then gives, each compared with tracking:
%   1. the tunes, against the weighted Birkhoff average of the turn-by-turn
%      phase advance of a small-amplitude orbit;
%   2. the chromaticity d nu / d d, and nu(d) against the tunes of the
%      tracked one-turn map's Jacobian at the closed orbits of d = +-1e-3
%      (found by Newton's method on tracking);
%   3. the detuning nu(J): tracked tunes of orbits of growing horizontal
%      amplitude against nu(J) from S.tune at the orbits' normal-form
%      actions, written to a PNG (default cookbook_normal_form.png in the
%      current folder; headless);
%   4. the driving term f_0300 (the term h_x-^3 of S.gen, from the
%      sextupoles), against the spectral line of h_x+ = X - iP at -2 nu_x,
%      which is -6i f_0300 times the square of the conjugate main line.
%
%   Run: cookbook_normal_form or cookbook_normal_form('out.png') (the
%   plug-ins and the tpoly class on the path).
%
%   See also NORMALFORM, TPOLY, COMPOSE, MAPINV.
if nargin < 1
  png = 'cookbook_normal_form.png';
end
D = 6;
cells = 4;
v = tpoly([4; 1], D);
z = {v(1), v(2), v(3), v(4), v(5)};
for c = 1:cells
  z = fodo_cell(z);
end
M = [z{1}; z{2}; z{3}; z{4}];
S = normalform(M);
step = @(Z) one_turn(Z, cells);
fprintf('\nNormal form of four thin FODO cells with sextupoles and an octupole, order %d\n\n', D);

% 1. Tunes against the tracked rotation numbers at small amplitude.
Alin = linear(S.A);
Alin = Alin(:, 1:4);
nu = tracked_tunes(step, Alin, [1e-6; 0; 1e-6; 0], 4000);
fprintf('tunes        normal form %.12f  %.12f\n', S.tunes);
fprintf('             tracking    %.12f  %.12f\n', nu);

% 2. Chromaticity, and nu(d) against the Jacobian of tracking at the
% closed orbit.
chrom = linear(S.tune);
fprintf('chromaticity d nu/d d = %.10f  %.10f\n', chrom(:, 3));
for d = [-1e-3, 1e-3]
  nud = evaluate(S.tune, [0; 0; d]);
  fprintf('nu(%+g)   normal form %.12f  %.12f\n', d, nud);
  fprintf('             tracking    %.12f  %.12f\n', jacobian_tunes(step, d, S.tunes));
end

% 3. Detuning: tracked tunes against nu(J) at the normal-form actions.
Ainv = mapinv(S.A);
ax = linspace(2e-3, 1.6e-2, 8);
Z0 = [ax; zeros(1, 8); 1e-6 * ones(1, 8); zeros(1, 8)];
nut = tracked_tunes(step, Alin, Z0, 4000);
N0 = evaluate(Ainv, [Z0; zeros(1, 8)]);
J = [(N0(1, :) .^ 2 + N0(2, :) .^ 2) / 2; (N0(3, :) .^ 2 + N0(4, :) .^ 2) / 2];
nun = evaluate(S.tune, [J; zeros(1, 8)]);
fprintf('detuning     d nu_x/d J_x = %.6f, d nu_x/d J_y = %.6f, d nu_y/d J_y = %.6f\n', ...
        S.anh(1, 1), S.anh(1, 2), S.anh(2, 2));
fprintf('       J_x      nu_x tracked    normal form    nu_y tracked    normal form\n');
for k = 1:8
  fprintf('  %10.3e   %.10f   %.10f   %.10f   %.10f\n', J(1, k), nut(1, k), nun(1, k), ...
          nut(2, k), nun(2, k));
end
Jx = linspace(0, max(J(1, :)), 100);
curve = evaluate(S.tune, [Jx; J(2, 1) * ones(1, 100); zeros(1, 100)]);
quiet = warning('off', 'all');
try
  fig = figure('visible', 'off');
  names = {'x', 'y'};
  corner = {'northwest', 'southwest'};
  for i = 1:2
    subplot(1, 2, i);
    plot(1e6 * Jx, 1e3 * (curve(i, :) - S.tunes(i)), '-', 1e6 * J(1, :), ...
         1e3 * (nut(i, :) - S.tunes(i)), 'o');
    xlabel('J_x / 10^{-6} (normal-form action)');
    ylabel(sprintf('(nu_%s - %.4f) / 10^{-3}', names{i}, S.tunes(i)));
    legend('normal form', 'tracking', 'location', corner{i});
    title(sprintf('tune nu_%s against amplitude', names{i}));
  end
  print(fig, '-dpng', png);
  close(fig);
  fprintf('             plot written to %s\n', png);
catch err
  % Octave without a graphics toolkit (octave-cli without gnuplot) has no
  % figure to print; the numbers above are the comparison.
  fprintf('             no plot: %s\n', err.message);
end
warning(quiet);

% 4. The driving term f_0300 against the spectral line at -2 nu_x.
f = coeff(S.gen, [0 3 0 0 0]);
Z0 = [2e-5; 0; 1e-6; 0];
nu0 = tracked_tunes(step, Alin, Z0, 4000);
lines = spectral_lines(step, Alin, Z0, 4000, nu0(1) * [1, -2]);
fprintf('f_0300       normal form %s\n', num2str(f, 10));
fprintf('             tracking    %s   (line at -2 nu_x / (-6i conj(main)^2))\n', ...
        num2str(lines(2) / (-6i * conj(lines(1)) ^ 2), 10));
end

function z = fodo_cell(z)
% Thin elements on the coordinates {x, px, y, py, d}, tpoly or numbers.
kf = 0.62;
kd = 0.55;
L = 1;
theta = 0.1;
msf = 0.9;
msd = -1.4;
oct = 150;
z = quad(z, kf / 2);
z = sext(z, msf / 2);
z = drift(z, L);
z = bend(z, theta);
z = drift(z, L);
z = quad(z, -kd);
z = sext(z, msd);
z = drift(z, L);
z = bend(z, theta);
z = octu(z, oct);
z = drift(z, L);
z = sext(z, msf / 2);
z = quad(z, kf / 2);
end

function z = drift(z, L)
z{1} = z{1} + L * z{2};
z{3} = z{3} + L * z{4};
end

function z = quad(z, k)
z{2} = z{2} - k * z{1} ./ (1 + z{5});
z{4} = z{4} + k * z{3} ./ (1 + z{5});
end

function z = bend(z, theta)
z{2} = z{2} + theta * z{5} ./ (1 + z{5});
end

function z = sext(z, m)
% The kick of V = m (x^3 - 3 x y^2) / 6.
z{2} = z{2} - m * (z{1} .* z{1} - z{3} .* z{3}) / 2 ./ (1 + z{5});
z{4} = z{4} + m * z{1} .* z{3} ./ (1 + z{5});
end

function z = octu(z, o)
% The kick of V = o (x^4 - 6 x^2 y^2 + y^4) / 24.
x = z{1};
y = z{3};
z{2} = z{2} - o * (x .* x .* x - 3 * x .* y .* y) / 6 ./ (1 + z{5});
z{4} = z{4} - o * (y .* y .* y - 3 * x .* x .* y) / 6 ./ (1 + z{5});
end

function Z = one_turn(Z, cells)
% Tracking: Z is 5-by-K, one point (x; px; y; py; d) per column.
z = {Z(1, :), Z(2, :), Z(3, :), Z(4, :), Z(5, :)};
for c = 1:cells
  z = fodo_cell(z);
end
Z = [z{1}; z{2}; z{3}; z{4}; z{5}];
end

function w = birkhoff_weights(turns)
t = ((1:turns) - 0.5) / turns;
w = exp(-1 ./ (t .* (1 - t)));
w = w / sum(w);
end

function nu = tracked_tunes(step, Alin, Z0, turns)
% Weighted Birkhoff averages of the phase advance per turn of each plane
% in the linear normalized coordinates (X, P) = Alin^-1 z, with the angle
% of X = r cos(phi), P = -r sin(phi).
w = birkhoff_weights(turns);
K = size(Z0, 2);
Z = [Z0; zeros(1, K)];
N = Alin \ Z(1:4, :);
phase = atan2(-N([2 4], :), N([1 3], :));
nu = zeros(2, K);
for n = 1:turns
  Z = step(Z);
  N = Alin \ Z(1:4, :);
  next = atan2(-N([2 4], :), N([1 3], :));
  nu = nu + w(n) * mod(next - phase, 2 * pi) / (2 * pi);
  phase = next;
end
end

function nu = jacobian_tunes(step, d, branch)
% The closed orbit of d by Newton's method on tracking, and the tunes of
% the one-turn Jacobian there (central differences), on the branch of the
% normal form's tunes (the Jacobian's phases fix nu only up to 1 - nu).
z = zeros(4, 1);
for it = 1:20
  [Jac, f] = turn_jacobian(step, z, d);
  z = z - (Jac - eye(4)) \ (f - z);
end
Jac = turn_jacobian(step, z, d);
ph = mod(angle(eig(Jac)) / (2 * pi), 1);
nu = zeros(1, 2);
for i = 1:2
  [~, k] = min(abs(ph - branch(i)));
  nu(i) = ph(k);
end
end

function [Jac, f] = turn_jacobian(step, z, d)
e = 1e-6;
f = step([z; d]);
f = f(1:4);
Jac = zeros(4);
for j = 1:4
  u = zeros(5, 1);
  u(j) = e;
  a = step([z; d] + u);
  b = step([z; d] - u);
  Jac(:, j) = (a(1:4) - b(1:4)) / (2 * e);
end
end

function lines = spectral_lines(step, Alin, Z0, turns, freqs)
% Weighted Birkhoff averages of h_x+ = X - iP times exp(-2 pi i n f).
w = birkhoff_weights(turns);
Z = [Z0; 0];
lines = zeros(1, numel(freqs));
for n = 0:turns - 1
  N = Alin \ Z(1:4);
  lines = lines + w(n + 1) * (N(1) - 1i * N(2)) * exp(-2i * pi * n * freqs);
  Z = step(Z);
end
end
