function test_normalform()
  % Normal forms of symplectic Taylor maps against known answers: the
  % exact first-order detuning of thin octupoles, the second-order
  % detuning of a thin sextupole (closed form and tracking), its driving
  % terms against the first-order formula and the spectral lines of
  % tracking, invariance under symplectic changes of coordinates, the
  % identities M o A = A o R and the rotation R, and the errors.
  check_octupole();
  check_courant_snyder();
  check_sextupole();
  check_sextupole_tracking();
  check_two_planes();
  check_invariance();
  check_chromaticity();
  check_coupled_chromaticity();
  check_kept_resonances();
  check_three_planes_and_linear();
  check_shapes_in_turn();
  check_errors();
  fprintf('normalform: all checks pass\n');
end

function near(actual, expected, tol, label)
  % Equal to the relative tolerance tol (absolute below 1).
  if ~isequal(size(actual), size(expected))
    error('test_normalform:size', '%s: size %s, expected %s', label, mat2str(size(actual)), ...
          mat2str(size(expected)));
  end
  scale = max(1, abs(expected(:)));
  if ~all(abs(actual(:) - expected(:)) <= tol * scale)
    error('test_normalform:value', '%s:\n  got      %s\n  expected %s', label, ...
          mat2str(actual, 15), mat2str(expected, 15));
  end
end

function r = rotation(mu)
  r = [cos(mu), sin(mu); -sin(mu), cos(mu)];
end

function M = kick_after_rotation(nu, k, power, D)
  % One turn: the rotation by 2 pi nu, then the thin kick p -> p - k x^power.
  z = tpoly(2, D);
  rot = rotation(2 * pi * nu) * z;
  M = [rot(1); rot(2) - k * rot(1) ^ power];
end

function M = rotation_after_kick(nu, k, power, D)
  z = tpoly(2, D);
  M = rotation(2 * pi * nu) * [z(1); z(2) - k * z(1) ^ power];
end

function check_identities(M, S, label)
  % M o A = A o R to the order of M (the parameters appended to A and R as
  % identity components), and R is the rotation of each mode by
  % 2 pi nu_i(J, p) (which also makes R commute with its linear part).
  [~, n, D] = coeffs(M);
  m = numel(S.tunes);
  z = tpoly(n, D);
  p = z(2 * m + 1:end);
  near(coeffs(compose(M, [S.A; p])), coeffs(compose(S.A, [S.R; p])), 1e-12, ...
       [label, ': M o A = A o R']);
  J = (z(1) ^ 2 + z(2) ^ 2) / 2;
  for i = 2:m
    J = [J; (z(2 * i - 1) ^ 2 + z(2 * i) ^ 2) / 2]; %#ok<AGROW>
  end
  % nu(J, p) to the order D: its terms of weight 2|j| + |k| <= D - 1 reach
  % the degree 2|j| + |k| + 1 of R, so they fill R to its order.
  [C, nt] = coeffs(S.tune);
  tune = tpoly([C, zeros(m, ntrmsum(sum(nt), 0, D) - size(C, 2))], nt, D);
  theta = 2 * pi * compose(tune, [J; p]);
  R = z(1:2 * m);
  for i = 1:m
    X = z(2 * i - 1);
    P = z(2 * i);
    R(2 * i - 1) = X .* cos(theta(i)) + P .* sin(theta(i));
    R(2 * i) = -X .* sin(theta(i)) + P .* cos(theta(i));
  end
  near(coeffs(S.R), coeffs(R), 1e-12, [label, ': R rotates by 2 pi nu(J, p)']);
  % A is symplectic: DA' Jsym DA = Jsym to the order D-1 of DA.
  if D >= 2
    Jsym = kron(eye(m), [0 1; -1 0]);
    DA = jacobian(S.A);
    DA = truncate(DA(:, 1:2 * m), D - 1);
    W = DA.' * Jsym * DA;
    near(coeffs(W), coeffs(Jsym + 0 * W), 1e-11, [label, ': A symplectic']);
  end
end

function check_octupole()
  % p -> p - k x^3 after the rotation: <k x^4/4> over the angle is
  % 3 k J^2 / 8, so d nu / d J = 3 k / (8 pi) exactly at first order.
  cases = [0.28, 0.3, 5; 0.1234, -1.5, 4; 0.71, 0.05, 7; 0.45, 2, 3];
  for r = 1:size(cases, 1)
    [nu, k, D] = deal(cases(r, 1), cases(r, 2), cases(r, 3));
    label = sprintf('octupole nu = %g, k = %g, D = %d', nu, k, D);
    M = kick_after_rotation(nu, k, 3, D);
    S = normalform(M);
    near(S.tunes, nu, 1e-14, [label, ': tunes']);
    near(S.anh, 3 * k / (8 * pi), 1e-10, [label, ': anh']);
    near(constant(S.tune), nu, 1e-14, [label, ': constant(tune)']);
    near(linear(S.A), eye(2), 1e-14, [label, ': A_lin']);
    check_identities(M, S, label);
  end
end

function check_shapes_in_turn()
  % Maps of six shapes (orders, planes, sub-vectors) in turn, twice over,
  % more shapes than a session keeps tables for: every answer is the
  % closed form of its own map, whatever came before.
  k = 0.6;
  two = [3, -6; -6, 3] * k / (8 * pi);
  one = 3 * k / (8 * pi);
  cases = {@() kick_after_rotation(0.28, k, 3, 3), one; ...
           @() two_plane_octupole([0.31, 0.17], k, 5, true), two; ...
           @() kick_after_rotation(0.28, k, 3, 6), one; ...
           @() two_plane_octupole([0.31, 0.17], k, 5, true, [2; 2]), two; ...
           @() kick_after_rotation(0.1234, k, 3, 4), one; ...
           @() two_plane_octupole([0.17, 0.31], k, 4, false), two};
  for pass = 1:2
    for r = 1:size(cases, 1)
      label = sprintf('shapes in turn, pass %d, case %d', pass, r);
      M = cases{r, 1}();
      S = normalform(M);
      near(S.anh, cases{r, 2}, 1e-10, [label, ': anh']);
      check_identities(M, S, label);
    end
  end
end

function check_courant_snyder()
  % The same octupole seen through the Courant-Snyder matrix of (beta,
  % alpha): the tunes and the detuning in the normalized action do not
  % change, and the linear part of A is that matrix (x depends on X only).
  beta = 7.5;
  alpha = -1.3;
  Acs = [sqrt(beta), 0; -alpha / sqrt(beta), 1 / sqrt(beta)];
  nu = 0.19;
  k = 0.8;
  D = 5;
  N = kick_after_rotation(nu, k, 3, D);
  z = tpoly(2, D);
  M = Acs * compose(N, inv(Acs) * z);
  S = normalform(M);
  near(S.tunes, nu, 1e-13, 'Courant-Snyder: tunes');
  near(S.anh, 3 * k / (8 * pi), 1e-10, 'Courant-Snyder: anh');
  near(linear(S.A), Acs, 1e-13, 'Courant-Snyder: linear(A)');
  check_identities(M, S, 'Courant-Snyder');
end

function f = sextupole_detuning(nu, k)
  % Second-order detuning of one thin sextupole p -> p - k x^2 (beta = 1):
  % d nu / d J = -(k^2 / (16 pi)) (3 cot(mu/2) + cot(3 mu/2)), mu = 2 pi nu.
  mu = 2 * pi * nu;
  f = -(k ^ 2 / (16 * pi)) * (3 * cot(mu / 2) + cot(3 * mu / 2));
end

function check_sextupole()
  % Detuning by the closed form at both kick positions, and the driving
  % terms: with the kick first (M = Rot o K, K = exp(:-V:), V = k x^3/3,
  % x = (h+ + h-)/2) f_a = v_a / (1 - exp(i q mu)) exactly at degree 3.
  E = [3 0; 2 1; 1 2; 0 3];
  for nu = [0.28, 0.21, 0.37, 0.62]
    k = 0.5;
    label = sprintf('sextupole nu = %g', nu);
    Ma = kick_after_rotation(nu, k, 2, 6);
    Mb = rotation_after_kick(nu, k, 2, 6);
    Sa = normalform(Ma);
    Sb = normalform(Mb);
    near(Sa.anh, sextupole_detuning(nu, k), 1e-10, [label, ': anh, kick after']);
    near(Sb.anh, sextupole_detuning(nu, k), 1e-10, [label, ': anh, kick before']);
    v = (k / 24) * [1; 3; 3; 1];
    q = E(:, 1) - E(:, 2);
    f = v ./ (1 - exp(2i * pi * nu * q));
    near(coeff(Sb.gen, E).', f, 1e-13, [label, ': f_jk']);
    % no term that commutes with the rotation
    near(coeff(Sb.gen, [1 1; 2 2; 3 3]), [0 0 0], 0, [label, ': resonant terms of gen']);
    check_identities(Ma, Sa, label);
    check_identities(Mb, Sb, label);
  end
end

function [nu, lines, Jmean] = track(step, Z, turns, freqs)
  % Weighted Birkhoff averages over the orbits of the columns of Z: the
  % rotation number of the angle phi (X = r cos phi, P = -r sin phi), the
  % mean action, and the spectral lines of h+ = X - iP at the multiples
  % freqs of the rotation number (found by a first pass).
  t = ((1:turns) - 0.5) / turns;
  w = exp(-1 ./ (t .* (1 - t)));
  w = w / sum(w);
  Z0 = Z;
  nu = zeros(1, size(Z, 2));
  Jmean = zeros(1, size(Z, 2));
  phase = atan2(-Z(2, :), Z(1, :));
  for n = 1:turns
    Z = step(Z);
    next = atan2(-Z(2, :), Z(1, :));
    nu = nu + w(n) * mod(next - phase, 2 * pi) / (2 * pi);
    Jmean = Jmean + w(n) * (Z(1, :) .^ 2 + Z(2, :) .^ 2) / 2;
    phase = next;
  end
  lines = zeros(numel(freqs), size(Z, 2));
  if isempty(freqs)
    return;
  end
  Z = Z0;
  for n = 0:turns - 1
    h = Z(1, :) - 1i * Z(2, :);
    lines = lines + w(n + 1) * exp(-2i * pi * n * (freqs(:) * nu)) .* repmat(h, numel(freqs), 1);
    Z = step(Z);
  end
end

function check_sextupole_tracking()
  % The tune against the tracked rotation number as a function of the
  % mean action (seven amplitudes, a cubic fit: its slope is d nu / d J),
  % and the driving terms against the spectral lines of h+ along the
  % orbit: h+_lin = h+ - 2i dF/dh- + ..., so the line at 2 nu over the
  % square of the main line is -2i f_21, at -2 nu over its conjugate's
  % square -6i f_03, and the mean over its squared modulus -4i f_12.
  nu0 = 0.28;
  k = 0.5;
  rot = rotation(2 * pi * nu0);
  step = @(Z) rot * [Z(1, :); Z(2, :) - k * Z(1, :) .^ 2];
  S = normalform(rotation_after_kick(nu0, k, 2, 6));
  [nu, ~, Jmean] = track(step, [(1:7) * 0.02; zeros(1, 7)], 20000, []);
  fit = polyfit(Jmean, nu, 3);
  near(fit(end), nu0, 1e-10, 'sextupole tracking: tune');
  near(fit(end - 1) / S.anh, 1, 1e-6, 'sextupole tracking: d nu / d J');
  [~, lines] = track(step, [1e-3; 0], 4000, [1; 2; -2; 0]);
  main = lines(1);
  f = coeff(S.gen, [2 1; 0 3; 1 2]);
  got = [lines(2) / main ^ 2, lines(3) / conj(main) ^ 2, lines(4) / abs(main) ^ 2];
  expected = [-2i * f(1), -6i * f(2), -4i * f(3)];
  near(got ./ expected, [1 1 1], 1e-5, 'sextupole tracking: spectral lines');
end

function M = two_plane_octupole(nu, k, D, coupled, n)
  % Rotations in both planes, then the kick of V = k (x^4 - 6 x^2 y^2 +
  % y^4) / 4 (and, with coupled, a skew term k x^3 y); the variables in
  % the sub-vectors n (default 4).
  if nargin < 5
    n = 4;
  end
  z = tpoly(n, D);
  r = blkdiag(rotation(2 * pi * nu(1)), rotation(2 * pi * nu(2))) * z;
  x = r(1);
  y = r(3);
  dVx = k * (x ^ 3 - 3 * x * y ^ 2);
  dVy = k * (y ^ 3 - 3 * x ^ 2 * y);
  if coupled
    dVx = dVx + 3 * k * x ^ 2 * y;
    dVy = dVy + k * x ^ 3;
  end
  M = [r(1); r(2) - dVx; r(3); r(4) - dVy];
end

function check_two_planes()
  % <V> = k (3/2 Jx^2 - 6 Jx Jy + 3/2 Jy^2) / 4: d nu_x / d J_x = 3k/(8 pi),
  % d nu_x / d J_y = d nu_y / d J_x = -3k/(4 pi). The skew term x^3 y
  % averages to zero and leaves them unchanged.
  nu = [0.31, 0.17];
  k = 0.6;
  expected = [3, -6; -6, 3] * k / (8 * pi);
  for coupled = [false, true]
    label = sprintf('two planes, coupled = %d', coupled);
    M = two_plane_octupole(nu, k, 5, coupled);
    S = normalform(M);
    near(S.tunes, nu, 1e-14, [label, ': tunes']);
    near(S.anh, expected, 1e-10, [label, ': anh']);
    check_identities(M, S, label);
  end
  % The modes come in the order of the planes whatever the tunes' order.
  S = normalform(two_plane_octupole([0.17, 0.31], k, 4, false));
  near(S.tunes, [0.17, 0.31], 1e-14, 'two planes: order of the modes');
  % The planes in sub-vectors of their own: the same answers.
  M2 = two_plane_octupole(nu, k, 5, true, [2; 2]);
  S = normalform(M2);
  near(S.anh, expected, 1e-10, 'two planes in two sub-vectors: anh');
  check_identities(M2, S, 'two planes in two sub-vectors');
end

function check_invariance()
  % Tunes and the whole tune map nu(J) do not depend on the symplectic
  % coordinates: a linear coupled change T and a nonlinear one, the time-1
  % flow of a Hamiltonian W, conjugate M to maps with the same normal form.
  D = 6;
  M = two_plane_octupole([0.31, 0.17], 0.6, D, true);
  S = normalform(M);
  z = tpoly(4, D);
  % T = exp of a Hamiltonian matrix: symplectic
  K = [0.3 0.1 -0.2 0.4; 0.1 -0.5 0.2 0.1; -0.2 0.2 0.1 -0.3; 0.4 0.1 -0.3 0.2];
  Jsym = blkdiag([0 1; -1 0], [0 1; -1 0]);
  T = expm(0.4 * Jsym * K);
  W = 0.2 * z(1) ^ 3 - 0.3 * z(1) * z(2) * z(4) + 0.1 * z(3) ^ 2 * z(2) + 0.05 * z(1) ^ 2 * z(3) ^ 2;
  Phi = flow(hamfield(W, 2), 1);
  PhiInv = flow(hamfield(-W, 2), 1);
  maps = {T * compose(M, inv(T) * z), 'linear'; compose(Phi, compose(M, PhiInv)), 'nonlinear'};
  for r = 1:size(maps, 1)
    label = ['invariance, ', maps{r, 2}];
    Sr = normalform(maps{r, 1});
    near(Sr.tunes, S.tunes, 1e-13, [label, ': tunes']);
    near(Sr.anh, S.anh, 1e-10, [label, ': anh']);
    near(coeffs(Sr.tune), coeffs(S.tune), 1e-9, [label, ': tune map']);
    check_identities(maps{r, 1}, Sr, label);
  end
end

function [M, step] = chromatic_map(nu, k, q, e, D)
  % (x, p | d): the rotation, then p -> p - k x^2 - q d x + e d, a
  % sextupole, a chromatic quadrupole and a dipole error that moves the
  % fixed point with d. step is the same map on points [x; p; d].
  z = tpoly([2; 1], D);
  r = rotation(2 * pi * nu);
  x = r(1, 1) * z(1) + r(1, 2) * z(2);
  pr = r(2, 1) * z(1) + r(2, 2) * z(2);
  d = z(3);
  M = [x; pr - k * x ^ 2 - q * d * x + e * d];
  step = @(Z) [r * Z(1:2, :) - [0; 1] * (k * (r(1, :) * Z(1:2, :)) .^ 2 + ...
               q * Z(3, :) .* (r(1, :) * Z(1:2, :)) - e * Z(3, :)); Z(3, :)];
end

function check_chromaticity()
  % The tune against the trace formula cos(2 pi nu(d)) = trace(M_lin(d))/2,
  % M_lin(d) the Jacobian at the fixed point of the exact map at d (by
  % Newton's method), on the branch of S.tunes; A(0, d) is that fixed point.
  nu0 = 0.31;
  D = 7;
  [M, step] = chromatic_map(nu0, 0.7, 0.4, 0.3, D);
  S = normalform(M);
  near(S.tunes, nu0, 1e-14, 'chromaticity: tunes');
  check_identities(M, S, 'chromaticity');
  for d = [-0.02, -0.01, 0.005, 0.02]
    z = [0; 0];
    for it = 1:50
      Jac = numeric_jacobian(step, [z; d]);
      z = z - (Jac - eye(2)) \ (step_of(step, [z; d]) - z);
    end
    Jac = numeric_jacobian(step, [z; d]);
    nu = acos(trace(Jac) / 2) / (2 * pi);
    near(evaluate(S.tune, [0; d]), nu, 1e-11, sprintf('chromaticity: nu(%g)', d));
    near(evaluate(S.A, [0; 0; d]), z, 1e-12, sprintf('chromaticity: fixed point at %g', d));
  end
end

function check_coupled_chromaticity()
  % Two planes coupled by a skew quadrupole, with chromatic quadrupoles, a
  % dipole error and octupoles: the tunes at d against the eigenvalue
  % angles of the Jacobian at the fixed point of M at d (Newton's method on
  % M, a polynomial of degree 3, exact at its order).
  D = 5;
  z = tpoly([4; 1], D);
  r = blkdiag(rotation(2 * pi * 0.27), rotation(2 * pi * 0.18));
  w = r * z(1:4);
  x = w(1);
  y = w(3);
  d = z(5);
  s = 0.05;
  M = [w(1); w(2) - 0.3 * d * x - s * y - 0.4 * x ^ 3 + 0.2 * d; ...
       w(3); w(4) + 0.25 * d * y - s * x - 0.4 * y ^ 3];
  S = normalform(M);
  check_identities(M, S, 'coupled chromaticity');
  Jm = jacobian(M);
  for dv = [-0.03, 0.01, 0.03]
    u = zeros(4, 1);
    for it = 1:30
      Jz = evaluate(Jm, [u; dv]);
      u = u - (Jz(:, 1:4) - eye(4)) \ (evaluate(M, [u; dv]) - u);
    end
    Jz = evaluate(Jm, [u; dv]);
    angles = mod(angle(eig(Jz(:, 1:4))) / (2 * pi), 1);
    nu = evaluate(S.tune, [0; 0; dv]);
    for i = 1:2
      near(min(abs(angles - nu(i))), 0, 1e-9, sprintf('coupled chromaticity: nu_%d(%g)', i, dv));
    end
    near(evaluate(S.A, [0; 0; 0; 0; dv]), u, 1e-10, sprintf('coupled: fixed point at %g', dv));
  end
end

function v = step_of(step, Z)
  v = step(Z);
  v = v(1:2);
end

function Jac = numeric_jacobian(step, Z)
  % The map is a polynomial of degree 2 in (x, p) at fixed d: central
  % differences are exact up to rounding.
  h = 1e-4;
  Jac = zeros(2, 2);
  for j = 1:2
    u = zeros(3, 1);
    u(j) = h;
    Jac(:, j) = (step_of(step, Z + u) - step_of(step, Z - u)) / (2 * h);
  end
end

function Rh = in_resonance_basis(R, m)
  % C R(C^-1 h) for h_i+ = X_i - i P_i, h_i- = X_i + i P_i.
  [~, n, D] = coeffs(R);
  C = kron(eye(m), [1, -1i; 1, 1i]);
  h = tpoly(n, D);
  Rh = C * compose(R, [inv(C) * h(1:2 * m); h(2 * m + 1:end)]);
end

function q = phases(E, m)
  % Phase vectors q_i = a_i+ - a_i- of exponent rows in the resonance basis.
  q = E(:, 1:2:2 * m) - E(:, 2:2:2 * m);
end

function check_kept_resonances()
  % On and near the third integer, the kept terms stay in R: with the kick
  % first, R's h+ component is lambda (h+ + 2i dV/dh- ...), whose degree-2
  % term of phase -3 is lambda 6i v_03 h-^2, v_03 = k/24 (and h- its
  % conjugate); every term of R
  % has a phase in the kept lattice (component h+ of phase 1 subtracted),
  % S.gen none, and M o A = A o R holds.
  k = 0.5;
  for nu = [1 / 3, 1 / 3 + 1e-3, 2 / 3]
    label = sprintf('kept third integer at %g', nu);
    M = rotation_after_kick(nu, k, 2, 5);
    S = normalform(M, 'resonances', 3);
    check_commutes_up_to_lattice(M, S, @(q) mod(q, 3) == 0, 1, label);
    Rh = in_resonance_basis(S.R, 1);
    lambda = exp(2i * pi * nu);
    near(coeff(Rh, [0 2; 2 0; 1 1]), [lambda * 6i * k / 24, 0, 0; 0, conj(lambda * 6i * k / 24), 0], 1e-13, ...
         [label, ': degree 2 of R']);
    E = [2 1; 1 2];
    q = E(:, 1) - E(:, 2);
    near(coeff(S.gen, E).', (k / 24) * [3; 3] ./ (1 - exp(2i * pi * nu * q)), 1e-13, [label, ': f_21, f_12']);
  end
  % Two planes on the tunes (1/3, 1/6), two rows: the lattice of (3, 0)
  % and (1, -2) holds q exactly when b = -q2/2 and a = (q1 - b)/3 are
  % integers, which is every resonance q.nu = integer of these tunes.
  z = tpoly(4, 5);
  nu = [1 / 3, 1 / 6];
  r = blkdiag(rotation(2 * pi * nu(1)), rotation(2 * pi * nu(2))) * z;
  x = r(1);
  y = r(3);
  M = [r(1); r(2) - 0.4 * (x ^ 2 - y ^ 2) - 0.3 * x ^ 3; r(3); r(4) + 0.8 * x * y - 0.2 * y ^ 3];
  inlattice = @(q) mod(q(:, 2), 2) == 0 & mod(q(:, 1) + q(:, 2) / 2, 3) == 0;
  expect_failure(@() normalform(M), 'polytrunc:normalform:resonance', 'resonance', 'two planes unkept');
  S = normalform(M, 'resonances', [3 0; 1 -2]);
  check_commutes_up_to_lattice(M, S, inlattice, 2, 'two planes kept');
end

function check_commutes_up_to_lattice(M, S, inlattice, m, label)
  % M o A = A o R; the terms of R in the resonance basis have phases in the
  % lattice (after the phase of their own component) and those of S.gen
  % phases outside it; some kept term is present.
  [~, n, D] = coeffs(M);
  z = tpoly(n, D);
  p = z(2 * m + 1:end);
  near(coeffs(compose(M, [S.A; p])), coeffs(compose(S.A, [S.R; p])), 1e-12, [label, ': M o A = A o R']);
  [E, V] = terms(in_resonance_basis(S.R, m));
  big = abs(V) > 1e-13;
  for c = 1:2 * m
    own = zeros(1, m);
    own(ceil(c / 2)) = 1 - 2 * mod(c + 1, 2);
    q = phases(E(big(c, :), :), m) - repmat(own, nnz(big(c, :)), 1);
    if ~all(inlattice(q))
      error('test_normalform:lattice', '%s: R has a term outside the kept lattice', label);
    end
  end
  [E, V] = terms(S.gen);
  q = phases(E(abs(V) > 1e-13, :), m);
  if any(inlattice(q))
    error('test_normalform:lattice', '%s: gen has a kept term', label);
  end
  [E, V] = terms(in_resonance_basis(S.R, m));
  q = phases(E, m) - repmat([1, zeros(1, m - 1)], size(E, 1), 1);
  if ~any(abs(V(1, :)) > 1e-6 & any(q ~= 0, 2).')
    error('test_normalform:lattice', '%s: no kept term in R', label);
  end
end

function check_three_planes_and_linear()
  % Three coupled planes with a parameter, and linear maps (order 1): the
  % identities, the tunes against the eigenvalue angles of the linear
  % part, and A's linear part symplectic.
  D = 4;
  z = tpoly([6; 1], D);
  nu = [0.2113, 0.3719, 0.0831];
  r = blkdiag(rotation(2 * pi * nu(1)), rotation(2 * pi * nu(2)), rotation(2 * pi * nu(3)));
  w = r * z(1:6);
  x = w(1);
  y = w(3);
  s = w(5);
  d = z(7);
  M = [w(1); w(2) - 0.3 * x ^ 2 + 0.3 * y ^ 2 - 0.1 * x * s - 0.2 * d * x + 0.05 * d; ...
       w(3); w(4) + 0.6 * x * y - 0.1 * d * y; w(5); w(6) - 0.05 * x ^ 2 - 0.01 * s];
  S = normalform(M);
  check_identities(M, S, 'three planes');
  L = linear(M);
  angles = sort(mod(angle(eig(L(:, 1:6))) / (2 * pi), 1));
  near(sort([S.tunes, 1 - S.tunes]).', angles, 1e-13, 'three planes: tunes');
  Jsym = kron(eye(3), [0 1; -1 0]);
  A = linear(S.A);
  near(A(:, 1:6).' * Jsym * A(:, 1:6), Jsym, 1e-13, 'three planes: A_lin symplectic');
  % order 1: a coupled linear map T Rot T^-1
  K = [0.3 0.1 -0.2 0.4; 0.1 -0.5 0.2 0.1; -0.2 0.2 0.1 -0.3; 0.4 0.1 -0.3 0.2];
  T = expm(0.3 * kron(eye(2), [0 1; -1 0]) * K);
  L = T * blkdiag(rotation(2 * pi * 0.31), rotation(2 * pi * 0.17)) / T;
  M = L * tpoly(4, 1);
  S = normalform(M);
  near(S.tunes, [0.31, 0.17], 1e-13, 'linear map: tunes');
  near(isnan(S.anh), true(2), 0, 'linear map: no detuning at order 1');
  check_identities(M, S, 'linear map');
end

function expect_failure(f, id, words, label)
  % f() must stop with the identifier id and a message holding words.
  try
    f();
  catch err
    if ~strcmp(err.identifier, id) || isempty(strfind(err.message, words))
      error('test_normalform:error', '%s: got %s: %s', label, err.identifier, err.message);
    end
    return;
  end
  error('test_normalform:noerror', '%s: no error (expected %s)', label, id);
end

function check_errors()
  % Resonances up to |a|_1 = D+1 (and only those), the linear conditions,
  % instability, symplecticity within its tolerance, the fixed point and
  % misuse.
  res = 'polytrunc:normalform:resonance';
  z2 = tpoly(2, 4);
  cases = {
    @() normalform(kick_after_rotation(1 / 3, 0.5, 2, 2)), res, 'a = [3]', 'third integer';
    @() normalform(kick_after_rotation(0.25, 0.5, 3, 3)), res, 'a = [4]', 'quarter integer';
    @() normalform(kick_after_rotation(0.2 + 1e-10, 0.5, 3, 4)), res, 'a = [5]', 'near fifth';
    @() normalform(kick_after_rotation(0.25 + 1e-6, 0.5, 3, 3), 'restol', 1e-4), res, 'a = [4]', 'restol';
    @() normalform(kick_after_rotation(0.5, 0.5, 3, 3)), res, 'a = [2]', 'half integer';
    @() normalform(two_plane_octupole([0.3, 0.3], 0.5, 3, false)), res, 'a = [1 -1]', 'equal tunes';
    @() normalform(two_plane_octupole([0.3, 0.7], 0.5, 3, false)), res, 'a = [1  1]', 'sum resonance';
    @() normalform(two_plane_octupole([0.23, 0.385], 0.5, 2, false)), res, 'a = [1  2]', 'coupling resonance';
    @() normalform([2 * z2(1); z2(2) / 2 - z2(1) ^ 2]), 'polytrunc:normalform:unstable', 'eigenvalue 2', 'hyperbolic';
    @() normalform(0.99 * kick_after_rotation(0.3, 0.5, 2, 3)), 'polytrunc:normalform:symplectic', 'not symplectic', 'damped';
    @() normalform(kick_after_rotation(0.3, 0.5, 2, 3) + [1e-6 * z2(1) ^ 2; 0]), 'polytrunc:normalform:symplectic', 'symptol', 'nonlinear, slightly';
    @() normalform(kick_after_rotation(0.3, 0.5, 2, 3) + [1e-3; 0]), 'polytrunc:normalform:fixedpoint', 'translate(M, a) - a', 'off the fixed point';
    @() normalform(tpoly(3, 2)), 'polytrunc:normalform:components', '2m components', 'odd count';
    @() normalform(kick_after_rotation(0.3, 0.5, 2, 3), 'restol'), 'polytrunc:normalform:options', 'name-value', 'odd options';
    @() normalform(kick_after_rotation(0.3, 0.5, 2, 3), 'tol', 1), 'polytrunc:normalform:options', 'unknown option', 'unknown option';
    @() normalform(kick_after_rotation(0.3, 0.5, 2, 3), 'restol', -1), 'polytrunc:normalform:options', 'positive', 'negative restol';
    @() normalform(kick_after_rotation(0.3, 0.5, 2, 3), 'resonances', [1 2]), 'polytrunc:normalform:resonances', 'rows of 1', 'resonance width'};
  for r = 1:size(cases, 1)
    expect_failure(cases{r, 1}, cases{r, 2}, cases{r, 3}, cases{r, 4});
  end
  % the same maps off the checked orders, or within the tolerances, go through
  S = normalform(kick_after_rotation(0.25, 0.5, 3, 2));
  near(S.tunes, 0.25, 1e-14, 'quarter integer at D = 2');
  S = normalform(kick_after_rotation(0.25 + 1e-6, 0.5, 3, 3));
  near(S.anh, 3 * 0.5 / (8 * pi), 1e-10, 'near the quarter integer');
  S = normalform(kick_after_rotation(0.3, 0.5, 2, 3) + [1e-6 * z2(1) ^ 2; 0], 'symptol', 1e-4);
  near(S.tunes, 0.3, 1e-14, 'within symptol');
end
