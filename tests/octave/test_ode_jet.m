function test_ode_jet()
  % Jet transport by ode45 and ode78 on a tpoly initial state, against
  % independent computations: the observed order of each pair on a scalar
  % ODE with fixed steps, closed forms (the harmonic oscillator's map and
  % its time to a section, a frequency parameter, the pendulum's quarter
  % period), the pendulum's energy coefficient by coefficient, pointwise
  % integration of sample deviations of 1e-3..1e-2 with Octave's (or
  % MATLAB's) own ode45 at tight tolerances, the state-transition matrix of
  % a Kepler orbit against central differences of pointwise runs, forward
  % then backward giving the identity, the outputs with and without
  % events, and every misuse.
  check_order_of_pairs();
  check_oscillator();
  check_parameters();
  check_pendulum();
  check_kepler();
  check_events();
  check_outputs();
  check_errors();
  fprintf('ode jet: all checks pass\n');
end

function Y = pointwise(f, tspan, x0, D)
  % The end states from x0 + each column of D, by the host's own ode45.
  o = odeset('RelTol', 1e-13, 'AbsTol', 1e-15);
  Y = zeros(size(D));
  for k = 1:size(D, 2)
    [~, y] = ode45(f, tspan, x0 + D(:, k), o);
    Y(:, k) = y(end, :).';
  end
end

function D = deviations(N)
  % Sample deviations of sizes 1e-3..1e-2 in N variables, signs mixed.
  s = [1e-2, -1e-2, 3e-3, -1e-3, 7e-3];
  D = zeros(N, numel(s));
  for k = 1:numel(s)
    D(:, k) = s(k) * cos((1:N).' + 2 * k);
  end
  D(:, 1) = 1e-2 * ones(N, 1) .* (-1) .^ (1:N).';
end

function M = last_map(X)
  % The last row of the numel(t)-by-N map array, as an N-by-1 map.
  M = X(end, :);
  M = M(:);
end

function check_order_of_pairs()
  % y' = y cos(t), y(0) = 1, exactly exp(sin(t)); fixed steps h and h/2
  % (InitialStep = MaxStep, tolerances that accept every step): the error
  % at t = 2 falls by 2^p, p = 5 for ode45 and 8 for ode78.
  f = @(t, y) y .* cos(t);
  cases = {'ode45', 5, 1/8; 'ode78', 8, 1/2};
  for k = 1:size(cases, 1)
    [solver, p, h] = cases{k, :};
    e = zeros(1, 2);
    for j = 1:2
      o = odeset('RelTol', 1, 'AbsTol', 1e3, 'InitialStep', h / j, 'MaxStep', h / j);
      [t, X] = feval(solver, f, [0 2], 1 + tpoly(1, 0), o);
      assert(numel(t) == 2 / (h / j) + 1, '%s: %d steps, not fixed steps', solver, numel(t) - 1);
      e(j) = abs(constant(X(end)) - exp(sin(2)));
    end
    observed = log2(e(1) / e(2));
    assert(observed > p - 0.4 && observed < p + 0.8, '%s: observed order %.2f, expected %d', ...
           solver, observed, p);
  end
end

function check_oscillator()
  % x'' = -x at order 5: the map at t is the rotation R(t) of x0 + d,
  % exactly linear. Three periods give the identity; output times and
  % backward integration give R(t) at every time asked for.
  f = @(t, x) [x(2); -x(1)];
  R = @(t) [cos(t), sin(t); -sin(t), cos(t)];
  x0 = [1; 0.5];
  cases = {'ode45', [0 6 * pi], 1e-9; 'ode78', [0 6 * pi], 1e-10;
           'ode45', 0:pi / 4:2 * pi, 1e-9; 'ode78', [0 -1 -pi -5], 1e-10};
  for k = 1:size(cases, 1)
    [solver, tspan, tol] = cases{k, :};
    o = odeset('RelTol', 1e-10, 'AbsTol', 1e-12);
    [t, X] = feval(solver, f, tspan, x0 + tpoly(2, 5), o);
    assert(size(X, 2) == 2 && size(X, 1) == numel(t));
    if numel(tspan) > 2
      assert(isequal(t, tspan(:)), '%s: the output times differ from tspan', solver);
    end
    assert(t(1) == tspan(1) && t(end) == tspan(end));
    for j = unique([2, numel(t)])
      C = coeffs(X(j, :).');
      E = zeros(size(C));
      E(:, 1) = R(t(j)) * x0;
      E(:, 2:3) = R(t(j));
      assert(max(abs(C(:) - E(:))) < tol, '%s: map at t = %g off by %g', solver, t(j), ...
             max(abs(C(:) - E(:))));
    end
  end
  % A linear map has no degrees above 1, so no truncation bounds the box
  % of 'domain': it is the unit box, every coefficient alike.
  o = odeset('RelTol', 1e-10, 'AbsTol', 1e-12);
  o.JetNorm = 'domain';
  for solver = {'ode45', 'ode78'}
    [~, X] = feval(solver{1}, f, [0 6 * pi], x0 + tpoly(2, 5), o);
    C = coeffs(last_map(X));
    E = zeros(size(C));
    E(:, 1) = x0;
    E(:, 2:3) = eye(2);
    assert(max(abs(C(:) - E(:))) < 1e-9, '%s with JetNorm = ''domain'': three periods off by %g', ...
           solver{1}, max(abs(C(:) - E(:))));
  end
end

function check_parameters()
  % x'' = -w^2 x with w = 1 + p: p a further sub-vector of variables that
  % f closes over, or a third state component with derivative 0. The map
  % at t = 3 against the closed form x = a cos(w t) + (b / w) sin(w t) at
  % deviations of a, b and p (order 6).
  t1 = 3;
  z = tpoly([2; 1], 6);
  w = 1 + z(3);
  fclosed = @(t, x) [x(2); -(w .^ 2) .* x(1)];
  fstate = @(t, x) [x(2); -(x(3) .^ 2) .* x(1); 0];
  x0 = [1; 0.2];
  o = odeset('RelTol', 1e-12, 'AbsTol', 1e-13);
  P = deviations(3);
  exact = zeros(2, size(P, 2));
  for k = 1:size(P, 2)
    a = x0(1) + P(1, k);
    b = x0(2) + P(2, k);
    v = 1 + P(3, k);
    exact(:, k) = [a * cos(v * t1) + b / v * sin(v * t1); -a * v * sin(v * t1) + b * cos(v * t1)];
  end
  for solver = {'ode45', 'ode78'}
    [~, X] = feval(solver{1}, fclosed, [0 t1], x0 + [z(1); z(2)], o);
    M = last_map(X);
    assert(isequal(subvectors(M), [2; 1]));
    err = max(max(abs(evaluate(M, P) - exact)));
    assert(err < 1e-9, '%s: parametric map (closed over) off by %g', solver{1}, err);
    [~, X] = feval(solver{1}, fstate, [0 t1], [x0; 1] + tpoly(3, 6), o);
    M = last_map(X);
    err = max(max(abs(evaluate(M, P) - [exact; 1 + P(3, :)])));
    assert(err < 1e-9, '%s: parametric map (as a state) off by %g', solver{1}, err);
  end
end

function check_pendulum()
  % The pendulum q'' = -sin(q) at amplitude 2 (near 2/3 of the way to the
  % separatrix), order 8, two periods (period 4 K(sin(1)^2)): the energy
  % p^2/2 - cos(q) of the jet equals that of the initial jet coefficient
  % by coefficient, and the map agrees with pointwise integration; the
  % two other error norms of the jet.
  f = @(t, x) [x(2); -sin(x(1))];
  q0 = 2;
  T2 = 8 * ellipke(sin(q0 / 2) ^ 2);
  z = tpoly(2, 8);
  H0 = coeffs(0.5 * z(2) .^ 2 - cos(q0 + z(1)));
  P = deviations(2);
  Y = pointwise(f, [0 T2], [q0; 0], P);
  cases = {'ode45', 1e-11, 2e-8; 'ode78', 1e-12, 1e-10};
  for k = 1:size(cases, 1)
    [solver, tol, etol] = cases{k, :};
    o = odeset('RelTol', tol, 'AbsTol', tol);
    [~, X] = feval(solver, f, [0 T2], [q0; 0] + z, o);
    M = last_map(X);
    H = coeffs(0.5 * X(end, 2) .^ 2 - cos(X(end, 1)));
    assert(max(abs(H - H0)) < etol * max(abs(H0)), '%s: energy off by %g', solver, ...
           max(abs(H - H0)));
    err = max(max(abs(evaluate(M, P) - Y)));
    assert(err < 1e-9, '%s: pendulum map off pointwise by %g', solver, err);
  end
  % The norm on the box of the deviations' size, 1e-2, keeps the map as
  % accurate there; the norm of the orbit alone steps as the order-0 jet
  % does (the constant parts evolve by themselves).
  o = odeset('RelTol', 1e-12, 'AbsTol', 1e-12);
  o.JetNorm = 1e-2;
  [~, X] = ode78(f, [0 T2], [q0; 0] + z, o);
  err = max(max(abs(evaluate(last_map(X), P) - Y)));
  assert(err < 1e-9, 'ode78 with JetNorm = 1e-2: pendulum map off pointwise by %g', err);
  o.JetNorm = 'orbit';
  [t8, ~] = ode78(f, [0 T2], [q0; 0] + z, o);
  [t0, ~] = ode78(f, [0 T2], [q0; 0] + tpoly(2, 0), o);
  assert(isequal(t8, t0), 'the orbit''s norm steps otherwise than the order-0 jet');
  % The norm on the box where the map's own truncation is at the
  % tolerance: the map as accurate at the deviations of use, in at most
  % 1.5 times the steps of the order-0 jet.
  o.JetNorm = 'domain';
  for solver = {'ode45', 'ode78'}
    [td, X] = feval(solver{1}, f, [0 T2], [q0; 0] + z, o);
    [t0, ~] = feval(solver{1}, f, [0 T2], [q0; 0] + tpoly(2, 0), o);
    err = max(max(abs(evaluate(last_map(X), P) - Y)));
    assert(err < 1e-9, '%s with JetNorm = ''domain'': pendulum map off pointwise by %g', ...
           solver{1}, err);
    assert(numel(td) <= 1.5 * numel(t0), '%s with JetNorm = ''domain'': %d steps, order 0 %d', ...
           solver{1}, numel(td) - 1, numel(t0) - 1);
  end
end

function check_kepler()
  % The Kepler problem r'' = -r / |r|^3 on an eccentric orbit (e = 0.21),
  % one revolution, order 6: the state-transition matrix against central
  % differences of pointwise runs, the map against pointwise runs, and
  % integrating the map back to t = 0 gives the identity.
  f = @(t, x) [x(3); x(4); -x(1) ./ (x(1) .^ 2 + x(2) .^ 2) .^ 1.5; ...
               -x(2) ./ (x(1) .^ 2 + x(2) .^ 2) .^ 1.5];
  x0 = [1; 0; 0; 1.1];
  a = 1 / (2 - 1.1 ^ 2);
  T = 2 * pi * a ^ 1.5;
  o = odeset('RelTol', 1e-12, 'AbsTol', 1e-12);
  [~, X] = ode78(f, [0 T], x0 + tpoly(4, 6), o);
  M = last_map(X);
  e = 1e-5;
  Yp = pointwise(f, [0 T], x0, e * eye(4));
  Ym = pointwise(f, [0 T], x0, -e * eye(4));
  stm = (Yp - Ym) / (2 * e);
  assert(max(max(abs(linear(M) - stm))) < 1e-6 * max(abs(stm(:))), 'Kepler STM off by %g', ...
         max(max(abs(linear(M) - stm))));
  P = deviations(4);
  Yd = pointwise(f, [0 T], x0, P);
  err = max(max(abs(evaluate(M, P) - Yd)));
  assert(err < 1e-9, 'Kepler map off pointwise by %g', err);
  od = o;
  od.JetNorm = 'domain';
  [~, Xd] = ode78(f, [0 T], x0 + tpoly(4, 6), od);
  err = max(max(abs(evaluate(last_map(Xd), P) - Yd)));
  assert(err < 1e-9, 'Kepler map with JetNorm = ''domain'' off pointwise by %g', err);
  % Back from the map M: the identity x0 + d, each degree k to rounding
  % of M's degree-k coefficients (up to 1.5e9 at degree 6), and pointwise.
  [~, B] = ode78(f, [T 0], M, o);
  B = last_map(B);
  C = coeffs(B);
  CM = coeffs(M);
  E = zeros(size(C));
  E(:, 1) = x0;
  E(:, 2:5) = eye(4);
  first = cumsum([1, arrayfun(@(k) ntrm(4, k), 0:6)]);
  for k = 0:6
    at = first(k + 1):first(k + 2) - 1;
    gap = max(max(abs(C(:, at) - E(:, at))));
    assert(gap < 1e-11 * max(max(abs(CM(:, at)))), ...
           'forward then backward: degree %d off the identity by %g', k, gap);
  end
  err = max(max(abs(evaluate(B, P) - (x0 + P))));
  assert(err < 1e-12, 'forward then backward off the identity pointwise by %g', err);
end

function check_events()
  % The oscillator from (1 + d1, d2) reaches x1 = 0 going down at
  % te = pi/2 + atan(d2 / (1 + d1)) with x2 = -sqrt((1 + d1)^2 + d2^2):
  % both as Taylor maps, coefficient by coefficient (order 6). Several
  % non-terminal events with a direction, in the order of their times;
  % backward in time; an event in time alone. The
  % pendulum from (2 + d1, d2) reaches q = 0 after a quarter period
  % K(sin((2 + d1)/2)^2) when d2 = 0, with p = -sqrt(2 (E + 1)), E its
  % energy.
  f = @(t, x) [x(2); -x(1)];
  z = tpoly(2, 6);
  phi = atan(z(2) ./ (1 + z(1)));
  r = sqrt((1 + z(1)) .^ 2 + z(2) .^ 2);
  o = odeset('RelTol', 1e-11, 'AbsTol', 1e-12);
  for solver = {'ode45', 'ode78'}
    oe = odeset(o, 'Events', @(t, x) deal(x(1), 1, -1));
    [t, X, te, Xe, ie] = feval(solver{1}, f, [0 10], [1; 0] + z, oe);
    assert(isequal(size(te), [1 1]) && isequal(size(Xe), [1 2]) && isequal(ie, 1));
    assert(max(abs(coeffs(te) - coeffs(pi / 2 + phi))) < 1e-9, '%s: te off', solver{1});
    assert(max(abs(coeffs(Xe(1)))) < 1e-10, '%s: Xe not on the section', solver{1});
    assert(max(abs(coeffs(Xe(2)) - coeffs(-r))) < 1e-9, '%s: Xe off', solver{1});
    assert(t(end) == constant(te) && isequal(coeffs(X(end, :)), coeffs(Xe)));

    oe = odeset(o, 'Events', @(t, x) deal([x(1); x(2)], [0; 0], [1; 0]));
    [t, ~, te, Xe, ie] = feval(solver{1}, f, [0 6], [1; 0] + z, oe);
    assert(isequal(ie, [2; 1]) && t(end) == 6 && isequal(size(Xe), [2 2]));
    expected = [pi + phi; 3 * pi / 2 + phi];
    assert(max(max(abs(coeffs(te) - coeffs(expected)))) < 1e-9, '%s: te of two events off', ...
           solver{1});

    % Backward in time the first crossing of x1 = 0 is at phi - pi/2.
    oe = odeset(o, 'Events', @(t, x) deal(x(1), 1, 0));
    [t, ~, te] = feval(solver{1}, f, [0 -10], [1; 0] + z, oe);
    assert(max(abs(coeffs(te) - coeffs(phi - pi / 2))) < 1e-9 && t(end) == constant(te), ...
           '%s: te backward off', solver{1});

    % An event in time alone, t = 2: te is the number 2, Xe the map at 2.
    oe = odeset(o, 'Events', @(t, x) deal(t - 2, 1, 0));
    [~, ~, te, Xe] = feval(solver{1}, f, [0 10], [1; 0] + z, oe);
    [~, X2] = feval(solver{1}, f, [0 2], [1; 0] + z, o);
    Ct = coeffs(te);
    assert(abs(Ct(1) - 2) < 1e-14 && max(abs(Ct(2:end))) < 1e-14, '%s: te of t = 2 off', ...
           solver{1});
    assert(max(max(abs(coeffs(Xe) - coeffs(X2(end, :))))) < 1e-10, '%s: Xe at t = 2 off', ...
           solver{1});
  end

  fp = @(t, x) [x(2); -sin(x(1))];
  q0 = 2;
  oe = odeset('RelTol', 1e-12, 'AbsTol', 1e-12, 'Events', @(t, x) deal(x(1), 1, -1));
  [~, ~, te, Xe] = ode78(fp, [0 10], [q0; 0] + tpoly(2, 7), oe);
  P = deviations(2);
  P0 = [P(1, :); zeros(1, size(P, 2))];
  quarter = ellipke(sin((q0 + P0(1, :)) / 2) .^ 2);
  assert(max(abs(evaluate(te, P0) - quarter)) < 1e-9, 'pendulum quarter period off by %g', ...
         max(abs(evaluate(te, P0) - quarter)));
  oe.JetNorm = 'domain';
  [~, ~, ted] = ode78(fp, [0 10], [q0; 0] + tpoly(2, 7), oe);
  assert(max(abs(evaluate(ted, P0) - quarter)) < 1e-9, ...
         'pendulum quarter period with JetNorm = ''domain'' off by %g', ...
         max(abs(evaluate(ted, P0) - quarter)));
  E = P(2, :) .^ 2 / 2 - cos(q0 + P(1, :));
  V = evaluate(Xe(:), P);
  assert(max(abs(V(1, :))) < 1e-10 && max(abs(V(2, :) + sqrt(2 * (E + 1)))) < 1e-9, ...
         'pendulum state at the section off');
end

function check_outputs()
  % Without events te and Xe are empty maps and ie an empty double; with
  % one output a struct of MATLAB's form.
  f = @(t, x) [x(2); -x(1)];
  X0 = [1; 0] + tpoly(2, 3);
  for solver = {'ode45', 'ode78'}
    [t, X, te, Xe, ie] = feval(solver{1}, f, [0 1], X0);
    assert(isa(te, 'tpoly') && isequal(size(te), [0 1]));
    assert(isa(Xe, 'tpoly') && isequal(size(Xe), [0 2]));
    assert(isa(ie, 'double') && isequal(size(ie), [0 1]));
    sol = feval(solver{1}, f, [0 1], X0);
    assert(strcmp(sol.solver, solver{1}) && isequal(sol.x, t.'));
    assert(isequal(size(sol.y), [2 numel(t)]) && isequal(coeffs(sol.y(:, end)), ...
           coeffs(X(end, :).')));
    assert(sol.stats.nsteps == numel(t) - 1);
    o = odeset('Events', @(t, x) deal(x(2), 1, 0));
    sol = feval(solver{1}, f, [0 4], X0, o);
    assert(isequal(size(sol.xe), [1 1]) && isequal(size(sol.ye), [2 1]) && isequal(sol.ie, 1));
    % A state given as a row is read as X0(:).
    [~, Xr] = feval(solver{1}, f, [0 1], X0.');
    assert(isequal(coeffs(Xr), coeffs(X)));
    % A 2-by-2 state [a c; b d] is the column (a, b, c, d): two oscillators.
    z = tpoly(4, 2);
    f2 = @(t, x) [x(2); -x(1); x(4); -x(3)];
    [t2, X2] = feval(solver{1}, f2, [0 1], [1 + z(1), 2 + z(3); z(2), z(4)], ...
                     odeset('RelTol', 1e-10, 'AbsTol', 1e-12));
    R = [cos(1), sin(1); -sin(1), cos(1)];
    L = linear(X2(end, :).');
    assert(isequal(size(X2), [numel(t2) 4]) && max(max(abs(L - blkdiag(R, R)))) < 1e-9);
    assert(max(abs(constant(X2(end, :)).' - [R * [1; 0]; R * [2; 0]])) < 1e-9);
  end
end

function dx = assigned(x)
  dx = zeros(2, 1);
  dx(1) = x(2);
  dx(2) = -x(1);
end

function check_errors()
  f = @(t, x) [x(2); -x(1)];
  X0 = [1; 0] + tpoly(2, 3);
  bad = odeset('RelTol', 1e-6);
  bad.JetNorm = 'all';
  cases = {
    'ode78', @(t, x) x(1), [0 1], X0, [], 'polytrunc:ode78:field';
    'ode45', @(t, x) [x; x], [0 1], X0, [], 'polytrunc:ode45:field';
    'ode78', @(t, x) assigned(x), [0 1], X0, [], 'polytrunc:ode78:assignment';
    'ode78', f, {0, 1}, X0, [], 'polytrunc:ode78:tspan';
    'ode45', f, [0 1 1], X0, [], 'polytrunc:ode45:tspan';
    'ode78', f, [0 2 1], X0, [], 'polytrunc:ode78:tspan';
    'ode78', f, 1, X0, [], 'polytrunc:ode78:tspan';
    'ode78', f, [0 1], X0, odeset('Refine', 4), 'polytrunc:ode78:refine';
    'ode45', f, [0 1], X0, bad, 'polytrunc:ode45:options';
    'ode78', @(t, x) x .^ 2, [0 2], 1 + tpoly(1, 2), [], 'polytrunc:ode78:tolerance';
    'ode45', @(t, x) x .^ 2, [0 2], 1 + tpoly(1, 2), [], 'polytrunc:ode45:tolerance';
    'ode78', @(t, x) error('own:field', 'raised by f'), [0 1], X0, [], 'own:field';
    'ode78', f, [0 1], X0, odeset('Events', @(t, x) error('own:event', 'raised by g')), ...
      'own:event'};
  for k = 1:size(cases, 1)
    [solver, fk, tspan, x0, o, id] = cases{k, :};
    try
      feval(solver, fk, tspan, x0, o);
      raised = '';
    catch err
      raised = err.identifier;
    end
    assert(strcmp(raised, id), 'case %d: raised ''%s'', expected %s', k, raised, id);
  end
end
