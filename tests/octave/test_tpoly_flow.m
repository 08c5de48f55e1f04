function test_tpoly_flow()
  % Flows of vector fields over long times and the Hamiltonian tools,
  % against the mathematics: closed forms (rotations, the logistic
  % equation, linear fields with a constant part), a fixed-step
  % integration of the pendulum, the group law, the canonical relations,
  % the Jacobi identity and symplecticity; and every misuse.
  check_rotation();
  check_logistic();
  check_pendulum();
  check_group_law();
  check_linear_order();
  check_constant_part();
  check_poisson();
  check_symplectic();
  check_errors();
  fprintf('tpoly flow: all checks pass\n');
end

function check_rotation()
  % x' = (x2, -x1): the time-T map is the rotation by the angle T, with no
  % term above degree 1, however long T is.
  x = tpoly(2, 6);
  for T = [20 40 60 100]
    C = coeffs(flow([x(2); -x(1)], T));
    R = [cos(T) sin(T); -sin(T) cos(T)];
    near(C(:, 2:3), R, 1e-12, sprintf('rotation by %g', T));
    near(C(:, [1, 4:end]), zeros(2, size(C, 2) - 2), 1e-12, sprintf('rotation by %g, other terms', T));
  end
end

function check_logistic()
  % x' = -x + x^2 from x0: x = x0 e^-T / (1 - x0 (1 - e^-T)), the
  % coefficient of x0^j being e^-T (1 - e^-T)^(j-1): each to a relative
  % rounding level, down to e^-40.
  D = 8;
  y = tpoly(1, D);
  for T = [5 20 40]
    C = coeffs(flow(-y + y^2, T));
    exact = exp(-T) * (1 - exp(-T)) .^ (0:D - 1);
    near(C(2:end) ./ exact, ones(1, D), 1e-12, sprintf('logistic over %g', T));
    near(C(1), 0, 0, 'logistic constant part');
  end
end

function check_pendulum()
  % q' = p, p' = -sin(q) at order 10 over T = 10, against a fixed-step
  % Runge-Kutta integration at points of radius 0.1; the same map from the
  % pendulum's Hamiltonian p^2/2 + 1 - cos(q) (whose field is the same
  % through degree 10, sin having no even terms), and symplectic.
  x = tpoly(2, 10);
  T = 10;
  P = flow([x(2); -sin(x(1))], T);
  X = [0.1 0 -0.07 0.05; 0 0.1 0.05 0.08];
  Y = rk4(@(y) [y(2, :); -sin(y(1, :))], X, T, 20000);
  near(evaluate(P, X), Y, 1e-11, 'pendulum against integration');
  Q = flow(hamfield(x(2)^2 / 2 + 1 - cos(x(1)), 1), T);
  near(evaluate(Q, X), Y, 1e-11, 'pendulum from its Hamiltonian');
  check(issymplectic(Q), 'the pendulum map is symplectic');
end

function check_group_law()
  % phi_S o phi_T = phi_(S+T) and phi_T o phi_-T = id for a field without
  % constant part (a Duffing oscillator with a parameter e in its own
  % sub-vector), over long times; flow(G, T, F) = F o phi_T for a 2-by-3 F
  % with a constant part.
  x = tpoly([2; 1], 6);
  G = [x(2); -(1 + x(3)) * x(1) - x(1)^3 + 0.2 * x(1) * x(2); 0 * x(1)];
  P7 = flow(G, 7);
  P13 = flow(G, 13);
  P20 = flow(G, 20);
  C = coeffs(compose(P13, P7));
  near(C, coeffs(P20), 1e-10 * max(abs(C(:))), 'phi_13 o phi_7 = phi_20');
  I = coeffs(x);
  near(coeffs(compose(P13, flow(G, -13))), I, 1e-10, 'phi_13 o phi_-13 = id');
  F = [1 + x(1), x(1) * x(2), x(3)^2; x(2)^3 - 2, 3 + 0 * x(1), x(1) + x(2) * x(3)];
  H = flow(G, 20, F);
  check(isequal(size(H), [2 3]), 'transported F keeps its shape');
  C = coeffs(compose(F, P20));
  near(coeffs(H), C, 1e-10 * max(abs(C(:))), 'flow(G, T, F) = F o phi_T');
end

function check_linear_order()
  % A field of any shape is read as G(:). Two rotations, at rates 1 and 2,
  % as a column, as a row and as a 2-by-2 array whose linear order is
  % the column; and a 2-by-2 F transported along them, entry by entry at
  % points against F at the rotated points.
  x = tpoly(4, 3);
  T = 1.5;
  col = [x(2); -x(1); 2 * x(4); -2 * x(3)];
  E = [cos(T) sin(T); -sin(T) cos(T)];
  E2 = [cos(2 * T) sin(2 * T); -sin(2 * T) cos(2 * T)];
  R = blkdiag(E, E2);
  fields = {col, [x(2), -x(1), 2 * x(4), -2 * x(3)], [x(2), 2 * x(4); -x(1), -2 * x(3)]};
  for k = 1:numel(fields)
    C = coeffs(flow(fields{k}, T));
    near(C(:, 2:5), R, 1e-12, sprintf('field shape %d', k));
  end
  F = [x(1) * x(2), 1 + x(3); x(4)^3, x(1) - x(4)];
  H = flow(fields{3}, T, F);
  X = [0.5 -0.25; 0.3 1; -1 0.75; 0.2 0.4];
  Z = R * X;
  values = {Z(1, :) .* Z(2, :), 1 + Z(3, :); Z(4, :).^3, Z(1, :) - Z(4, :)};
  for i = 1:2
    for j = 1:2
      near(evaluate(H(i, j), X), values{i, j}, 1e-12, sprintf('F(%d,%d) transported', i, j));
    end
  end
end

function check_constant_part()
  % Fields with a constant part, which lowers degrees, against closed
  % forms; over a long time, where the series cannot be summed to
  % rounding, an error rather than a wrong map. First x' = A x + c, which
  % raises no degree: x -> E x + A^-1 (E - I) c, E = expm(T A).
  A = [-0.3 1; -1 -0.2];
  c = [0.5; -0.25];
  T = 0.5;
  M = zeros(2, ntrmsum(2, 0, 3));
  M(:, 1) = c;
  M(:, 2:3) = A;
  C = coeffs(flow(tpoly(M, 2, 3), T));
  E = expm(T * A);
  near(C(:, 2:3), E, 1e-14, 'constant part: linear part');
  near(C(:, 1), A \ ((E - eye(2)) * c), 1e-14, 'constant part: orbit of 0');
  near(C(:, 4:end), zeros(2, 7), 1e-15, 'constant part: no higher terms');
  % x' = 1 + x^2: x -> tan(atan(x) + T) = (x + t)/(1 - t x), t = tan(T),
  % whose coefficient of x^m is t^(m-1) (1 + t^2), to rounding against the
  % largest; the truncated Lie series alone is off from degree 0 on, the
  % dropped degrees being lowered into the kept ones.
  D = 10;
  y = tpoly(1, D);
  T = 0.5;
  t = tan(T);
  C = coeffs(flow(1 + y^2, T));
  exact = [t, t .^ (0:D - 1) * (1 + t^2)];
  near(C, exact, 1e-13 * max(abs(exact)), 'tan(atan(x) + T)');
  % Transported along x' = 1, x^12 of order 12 becomes (x + T)^12, whose
  % degrees up to the field's order 10 come from the term of degree 12.
  F = tpoly([zeros(1, 12), 1], 1, 12);
  C = coeffs(flow(tpoly([1, zeros(1, 10)], 1, 10), T, F));
  exact = arrayfun(@(j) nchoosek(12, j) * T^(12 - j), 0:10);
  near(C ./ exact, ones(1, 11), 1e-14, '(x + T)^12');
  % Over long times: the pendulum with a constant torque, and x' = 1 + x^2
  % past the time pi/2 at which the orbit of 0 leaves for infinity.
  x = tpoly(2, 10);
  expect_identifier(@() flow([x(2) + 0.1; -sin(x(1))], 10), 'polytrunc:flow:accuracy');
  expect_identifier(@() flow(1 + y^2, 10), 'polytrunc:flow:accuracy');
end

function check_poisson()
  % {x_i, p_j} = delta_ij and {x_i, x_j} = {p_i, p_j} = 0; along the field
  % of H, F changes at the rate {F, H}; the Jacobi identity to rounding
  % (through degree D - 1: a degree D + 1 part dropped from an inner
  % bracket reaches degree D of the outer one through a linear term).
  % Two pairs and a parameter.
  n = [4; 1];
  D = 5;
  x = tpoly(n, D);
  S = kron(eye(2), [0 1; -1 0]);
  for a = 1:4
    for b = 1:4
      C = coeffs(poisson(x(a), x(b), 2));
      near(C, [S(a, b), zeros(1, size(C, 2) - 1)], 0, sprintf('{z%d, z%d}', a, b));
    end
  end
  testrng('seed', 5);
  F = random_poly(n, D);
  G = random_poly(n, D);
  H = random_poly(n, D);
  near(coeffs(lie(F, hamfield(H, 2))), coeffs(poisson(F, H, 2)), 1e-14, 'lie along hamfield');
  J = poisson(F, poisson(G, H, 2), 2) + poisson(G, poisson(H, F, 2), 2) + ...
      poisson(H, poisson(F, G, 2), 2);
  C = coeffs(J);
  kept = ntrmsum(5, 0, D - 1);
  near(C(1:kept), zeros(1, kept), 1e-13, 'Jacobi identity');
  % By the definition at points, with the partial derivatives of the
  % formulas: F = x1^2 p2 + e x2, G = p1 x2 + p2^3.
  Fx = x(1)^2 * x(4) + x(5) * x(3);
  Gx = x(2) * x(3) + x(4)^3;
  X = [0.3 -0.5; 0.2 0.4; -0.1 0.7; 0.6 -0.2; 0.25 -1];
  % {F, G} = 2 x1 p2 * x2 + e * 3 p2^2 - x1^2 * p1.
  value = 2 * X(1, :) .* X(4, :) .* X(3, :) + 3 * X(5, :) .* X(4, :).^2 - X(1, :).^2 .* X(2, :);
  near(evaluate(poisson(Fx, Gx, 2), X), value, 1e-14, 'bracket at points');
end

function check_symplectic()
  % The flow of a Hamiltonian field is symplectic (Henon-Heiles over T = 3,
  % and a parameter-dependent oscillator); a damped oscillator's map and
  % a map symplectic only in its linear part are not.
  x = tpoly(4, 6);
  H = (x(1)^2 + x(2)^2 + x(3)^2 + x(4)^2) / 2 + x(1)^2 * x(3) - x(3)^3 / 3;
  check(issymplectic(flow(hamfield(H), 3)), 'Henon-Heiles map is symplectic');
  y = tpoly([2; 1], 5);
  K = (y(1)^2 + y(2)^2) / 2 * (1 + y(3)) + y(1)^3;
  check(issymplectic(flow(hamfield(K, 1), 2), [], 1), 'map with a parameter is symplectic');
  z = tpoly(2, 5);
  check(~issymplectic(flow([z(2); -z(1) - 0.1 * z(2)], 1)), 'damped map is not symplectic');
  check(~issymplectic([z(1) + z(1)^2; z(2)]), 'nonlinear shear is not symplectic');
end

function check_errors()
  % Every misuse: one error with its identifier, the message starting with
  % the name of the function called. (A call with no tpoly argument at all
  % does not reach the class.)
  x = tpoly(2, 3);
  xs = tpoly([1; 1], 3);
  bad = tpoly(zeros(3, ntrmsum(2, 0, 3)), 2, 3);
  G = [x(2); -x(1)];
  nanfield = [x(2); -x(1) + NaN * x(1)^2];
  inf_F = x(1) + Inf * x(2);
  x3 = tpoly(3, 3);
  cases = {
    @() flow(G),                           'polytrunc:flow:nargin'
    @() flow(G, 1, [1 2]),                 'polytrunc:flow:nottpoly'
    @() flow(G, [1 2]),                    'polytrunc:flow:time'
    @() flow(G, NaN),                      'polytrunc:flow:time'
    @() flow(G, Inf),                      'polytrunc:flow:time'
    @() flow(G, 'a'),                      'polytrunc:flow:time'
    @() flow(G, {1}),                      'polytrunc:flow:time'
    @() flow(G, true),                     'polytrunc:flow:time'
    @() flow(G, []),                       'polytrunc:flow:time'
    @() flow(bad, 1),                      'polytrunc:flow:components'
    @() flow(G, 1, xs(1)),                 'polytrunc:flow:subvectors'
    @() flow(nanfield, 1),                 'polytrunc:flow:nonfinite'
    @() flow(G, 1, inf_F),                 'polytrunc:flow:nonfinite'
    @() flow(tpoly([0 1], 1, 1), 1e4),     'polytrunc:flow:convergence'
    @() hamfield(x, 1),                    'polytrunc:hamfield:shape'
    @() hamfield(x(1), 2),                 'polytrunc:hamfield:np'
    @() hamfield(x(1), 0.5),               'polytrunc:hamfield:np'
    @() hamfield(x3(1)),                   'polytrunc:hamfield:np'
    @() poisson(x(1), 2),                  'polytrunc:poisson:nottpoly'
    @() poisson(2, x(1)),                  'polytrunc:poisson:nottpoly'
    @() poisson(x(1), xs(1)),              'polytrunc:poisson:subvectors'
    @() poisson(x, [x(1), x(2), x(1)]),    'polytrunc:poisson:shape'
    @() poisson(x3(1), x3(2)),             'polytrunc:poisson:np'
    @() poisson(x(1), x(2), -1),           'polytrunc:poisson:np'
    @() issymplectic(x(1)),                'polytrunc:issymplectic:components'
    @() issymplectic(tpoly(2, 0)),         'polytrunc:issymplectic:order'
    @() issymplectic(x, 'a'),              'polytrunc:issymplectic:tol'
    @() issymplectic(x, NaN),              'polytrunc:issymplectic:tol'
    @() issymplectic(x3),                  'polytrunc:issymplectic:np'
    @() issymplectic(x, [], 2),            'polytrunc:issymplectic:np'
  };
  for k = 1:size(cases, 1)
    expect_identifier(cases{k, 1}, cases{k, 2});
  end
end

function F = random_poly(n, D)
  % One entry with random coefficients falling off with the degree.
  N = sum(n);
  C = zeros(1, ntrmsum(N, 0, D));
  first = 1;
  for j = 0:D
    m = ntrmsum(N, j, j);
    C(first:first + m - 1) = testrandn(1, m) * 0.5 ^ j;
    first = first + m;
  end
  F = tpoly(C, n, D);
end

function Y = rk4(f, Y, T, steps)
  % The classical Runge-Kutta method with a fixed step, every column of Y
  % a point.
  h = T / steps;
  for k = 1:steps
    k1 = f(Y);
    k2 = f(Y + h / 2 * k1);
    k3 = f(Y + h / 2 * k2);
    k4 = f(Y + h * k3);
    Y = Y + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
  end
end

function near(actual, expected, tol, label)
  if ~isequal(size(actual), size(expected))
    error('test_tpoly_flow:size', '%s: size %s, expected %s', label, mat2str(size(actual)), ...
          mat2str(size(expected)));
  end
  err = max(abs(actual(:) - expected(:)));
  if ~isempty(err) && ~(err <= tol)
    error('test_tpoly_flow:value', '%s: off by %.3g, tolerance %.3g', label, err, tol);
  end
end

function check(ok, label)
  if ~ok
    error('test_tpoly_flow:false', '%s: false', label);
  end
end
