function test_tpoly_maps()
  % Taylor maps as values: evaluation against the definition of the
  % coefficient layout, composition against direct iteration, flows against
  % the matrix exponential and the group law, inversion by composition,
  % Jacobians against finite differences, the bracket identity, derivatives
  % and antiderivatives, complex promotion, the entry order of
  % matrix-shaped values, maps without variables, inner maps without
  % constant part, and every misuse.
  testrng('seed', 11);
  check_evaluate();
  check_compose();
  check_translate();
  check_derivatives();
  check_flow();
  check_mapinv();
  check_bracket();
  check_complex_promotion();
  check_entry_order();
  check_no_variables();
  check_degree_ranges();
  check_errors();
  fprintf('tpoly maps: all checks pass\n');
end

function F = random_map(p, n, D, nonconstant)
  % A p-component tpoly over the sub-vectors n with random coefficients
  % of order 1 that fall off with the degree.
  N = sum(n);
  E = reduced_exponents(n, 0, D);
  scale = 0.5 .^ sum(E, 2)';
  C = (testrng(p, size(E, 1)) - 0.5) .* scale;
  if nargin > 3 && nonconstant
    C(:, 1) = 0;
  end
  F = tpoly(C, n, D);
end

function V = by_definition(F, X)
  % Values of F at the columns of X from the exponents of its columns.
  [C, n, D] = coeffs(F);
  E = reduced_exponents(n, 0, D);
  V = zeros(size(C, 1), size(X, 2));
  for k = 1:size(X, 2)
    V(:, k) = C * monomial_values(E, X(:, k));
  end
end

function check_evaluate()
  % Maps over several sub-vector layouts, real and complex points; a block
  % count of points beyond one block of work memory; against the
  % definition and against pows point by point.
  cases = {[3], 4; [2; 1], 5; [1; 0; 2], 3; [2; 2; 1], 4; [4], 0};
  for k = 1:size(cases, 1)
    [n, D] = cases{k, :};
    F = random_map(3, n, D);
    X = testrng(sum(n), 7) - 0.5;
    expect_near(evaluate(F, X), by_definition(F, X), ...
                sprintf('evaluate, n = %s, real points', mat2str(n)), 1e-14);
    Z = X + 1i * (testrng(size(X)) - 0.5);
    expect_near(evaluate(F, Z), by_definition(F, Z), ...
                sprintf('evaluate, n = %s, complex points', mat2str(n)), 1e-14);
  end
  F = random_map(6, 6, 8);
  X = testrng(6, 1500) - 0.5;
  [C, n, D] = coeffs(F);
  M = zeros(size(C, 2), size(X, 2));
  for k = 1:size(X, 2)
    M(:, k) = pows(X(:, k), n, [0 D]);
  end
  expect_near(evaluate(F, X), C * M, 'evaluate, 1500 points, against pows', 1e-13);
  % Other numeric classes of points are taken as their double values.
  expect_near(evaluate(F, sparse(X(:, 1:3))), C * M(:, 1:3), 'evaluate at sparse points', 1e-13);
  expect_near(evaluate(F, single([0.5 0.25; -0.5 0; 0 1; 1 1; -1 0.5; 0 0])), ...
              evaluate(F, [0.5 0.25; -0.5 0; 0 1; 1 1; -1 0.5; 0 0]), 'evaluate at single points');
  % No variables at all: the constants, at every point.
  expect_near(evaluate(tpoly([5; 6], zeros(0, 1), 3), zeros(0, 4)), repmat([5; 6], 1, 4), ...
              'evaluate, no variables');
  % A real map at one point of a 2-by-3 array keeps the shape, entries
  % row by row.
  C = testrng(6, ntrmsum(2, 0, 2));
  F = tpoly(C, 2, 2, [2 3]);
  v = C * pows([0.3; -0.6], 2, [0 2]);
  expect_near(evaluate(F, [0.3; -0.6]), reshape(v, 3, 2).', ...
              'evaluate a 2-by-3 array at one point', 1e-15);
end

function check_compose()
  % The Henon map h(x, y) = (1 + y - a x^2, b x) iterated by composition
  % from the left, h o (h o ... h), agrees with direct iteration up to the
  % truncated tail, which is far below rounding at points of size 1e-3.
  a = 1.4;
  b = 0.3;
  D = 10;
  C = zeros(2, ntrmsum(2, 0, D));
  C(1, [1 3 4]) = [1 1 -a];
  C(2, 2) = b;
  H = tpoly(C, 2, D);
  G = H;
  for k = 2:4
    G = compose(H, G);
  end
  h = @(p) [1 + p(2, :) - a * p(1, :).^2; b * p(1, :)];
  X = 1e-3 * (testrng(2, 9) - 0.5);
  Y = X;
  for k = 1:4
    Y = h(Y);
  end
  expect_near(evaluate(G, X), Y, 'Henon map composed four times', 1e-13);

  % Maps without constant parts: the composition agrees with evaluating
  % one map at the values of the other up to the truncated tail, cubic
  % in the size of the points beyond order 2 (checked at two sizes).
  F = random_map(3, [2; 1], 2, true);
  G = random_map(3, [1; 2], 2, true);
  H = compose(F, G);
  [~, nH] = coeffs(H);
  expect_near(nH, [1; 2], 'sub-vectors of a composition');
  sizes = [1e-2 1e-3];
  err = zeros(size(sizes));
  X = testrng(3, 5) - 0.5;
  for k = 1:numel(sizes)
    Xs = sizes(k) * X;
    err(k) = max(max(abs(evaluate(H, Xs) - evaluate(F, evaluate(G, Xs)))));
  end
  assert(err(2) < err(1) * 1e-2);
  % With polynomial G of degree 1, nothing is cut: exact.
  L = random_map(3, [1; 2], 1);
  L = tpoly([coeffs(L), zeros(3, ntrmsum(3, 0, 4) - 4)], [1; 2], 4);
  F = random_map(2, [2; 1], 4);
  X = testrng(3, 6) - 0.5;
  expect_near(evaluate(compose(F, L), X), evaluate(F, evaluate(L, X)), ...
              'composition with a map of degree 1', 1e-14);
end

function check_translate()
  for n = {[2], [1; 2]}
    F = random_map(2, n{1}, 5);
    a = testrng(sum(n{1}), 1) - 0.5;
    X = testrng(sum(n{1}), 6) - 0.5;
    expect_near(evaluate(translate(F, a), X), evaluate(F, X + a), ...
                sprintf('translate, n = %s', mat2str(n{1})), 1e-13);
    expect_near(coeffs(translate(translate(F, a), -a)), coeffs(F), ...
                sprintf('translate there and back, n = %s', mat2str(n{1})), 1e-13);
  end
end

function check_derivatives()
  % Central differences with step 1e-5 agree to about 1e-9; the map has
  % order 4 and the points are of order 1.
  F = random_map(2, [2; 1], 4);
  J = jacobian(F);
  expect_near(size(J), [2 3], 'size of the Jacobian');
  X = testrng(3, 4) - 0.5;
  step = 1e-5;
  for k = 1:size(X, 2)
    Jx = evaluate(J, X(:, k));
    for v = 1:3
      e = zeros(3, 1);
      e(v) = step;
      fd = (evaluate(F, X(:, k) + e) - evaluate(F, X(:, k) - e)) / (2 * step);
      expect_near(Jx(:, v), fd, sprintf('Jacobian column %d, central differences', v), 1e-9);
      % deriv by one variable is that column of the Jacobian (below the
      % order, where both are exact).
      expect_near(evaluate(deriv(F, v), X(:, k)), Jx(:, v), ...
                  sprintf('deriv by x%d, Jacobian column', v), 1e-14);
    end
  end
  % integ: its derivative gives F back without the top degree, and it
  % vanishes where x_k = 0.
  [C, n, D] = coeffs(F);
  top = ntrmsum(3, 0, D - 1) + 1;
  for v = 1:3
    I = integ(F, v);
    back = coeffs(deriv(I, v));
    expect_near(back(:, 1:top - 1), C(:, 1:top - 1), sprintf('deriv of integ by x%d', v), 1e-15);
    X0 = X;
    X0(v, :) = 0;
    expect_near(evaluate(I, X0), zeros(2, size(X, 2)), ...
                sprintf('integ by x%d where x%d = 0', v, v), 1e-16);
  end
end

function check_flow()
  % A linear field x' = A x: the Lie series is expm(T A) x at every order.
  for c = {[3], 2, 0.4; [2; 1], 5, -1.3; [1; 1; 2], 3, 2.5}'
    [n, D, T] = c{:};
    N = sum(n);
    A = testrng(N) - 0.5;
    C = zeros(N, ntrmsum(N, 0, D));
    C(:, 2:N + 1) = A;
    [P, ~, dP] = coeffs(flow(tpoly(C, n, D), T));
    expect_near(dP, D, 'order of a flow');
    expect_near(P(:, 2:N + 1), expm(T * A), ...
                sprintf('linear flow, n = %s, against expm', mat2str(n)), 1e-13);
    P(:, 2:N + 1) = 0;
    expect_near(P, zeros(size(P)), sprintf('linear flow, n = %s, other terms', mat2str(n)), 1e-14);
  end
  % The group law phi_S o phi_T = phi_(S+T) for a quadratic field without
  % constant part (no term lost to the truncation on the left).
  G = random_map(3, [2; 1], 6, true);
  Gc = coeffs(G);
  Gc(:, ntrmsum(3, 0, 2) + 1:end) = 0;
  G = tpoly(Gc, [2; 1], 6);
  expect_near(coeffs(compose(flow(G, 0.3), flow(G, 0.5))), coeffs(flow(G, 0.8)), ...
              'group law of the flow', 1e-12);
  % flow(G, T, F) is F composed with the flow.
  F = random_map(2, [2; 1], 6, true);
  expect_near(coeffs(flow(G, 0.4, F)), coeffs(compose(F, flow(G, 0.4))), 'flow(G, T, F)', 1e-12);
end

function check_mapinv()
  % Both compositions give the identity, for real and complex maps, and
  % with trailing parameter sub-vectors G(F(x, p), p) = x.
  for c = {[3], 6, false; [2; 2], 5, true; [1; 2], 4, false}'
    [n, D, cplx] = c{:};
    F = random_map(sum(n), n, D, true);
    Fc = coeffs(F);
    Fc(:, 2:sum(n) + 1) = Fc(:, 2:sum(n) + 1) + eye(sum(n));
    if cplx
      Fc = Fc + 0.1i * (testrng(size(Fc)) - 0.5) .* (Fc ~= 0);
    end
    F = tpoly(Fc, n, D);
    G = mapinv(F);
    I = coeffs(tpoly(n, D));
    expect_near(coeffs(compose(F, G)), I, sprintf('F o mapinv(F), n = %s', mat2str(n)), 1e-12);
    expect_near(coeffs(compose(G, F)), I, sprintf('mapinv(F) o F, n = %s', mat2str(n)), 1e-12);
  end
  % Two mapped variables and the parameters (p1 | p2): F depends on them
  % at every degree, also linearly.
  n = [2; 1; 1];
  F = random_map(2, n, 5, true);
  Fc = coeffs(F);
  Fc(:, 2:3) = Fc(:, 2:3) + eye(2);
  F = tpoly(Fc, n, 5);
  G = mapinv(F);
  I = coeffs(tpoly(n, 5));
  FP = tpoly([Fc; I(3:4, :)], n, 5);     % (F(x, p), p)
  expect_near(coeffs(compose(G, FP)), I(1:2, :), 'mapinv with parameters, G(F(x, p), p)', 1e-12);
  GP = tpoly([coeffs(G); I(3:4, :)], n, 5);
  expect_near(coeffs(compose(F, GP)), I(1:2, :), 'mapinv with parameters, F(G(y, p), p)', 1e-12);
end

function check_bracket()
  % lie(lie(h, Y), X) - lie(lie(h, X), Y) = lie(h, [X, Y]) for fields
  % without constant parts, and the bracket is antisymmetric.
  for n = {[3], [1; 2]}
    X = random_map(3, n{1}, 5, true);
    Y = random_map(3, n{1}, 5, true);
    h = random_map(2, n{1}, 5);
    left = coeffs(lie(lie(h, Y), X)) - coeffs(lie(lie(h, X), Y));
    Z = liebracket(X, Y);
    expect_near(left, coeffs(lie(h, Z)), sprintf('bracket identity, n = %s', mat2str(n{1})), 1e-13);
    expect_near(coeffs(liebracket(Y, X)), -coeffs(Z), ...
                sprintf('bracket antisymmetric, n = %s', mat2str(n{1})), 1e-15);
  end
end

function check_complex_promotion()
  % A real map with complex arguments: each result equals the complex
  % calculation, done here through real and imaginary parts by linearity
  % or by evaluation of exact polynomials.
  F = random_map(2, [2; 1], 3);
  X = testrng(3, 4) - 0.5;
  % compose with a complex linear map: exact, check at points.
  L = zeros(3, ntrmsum(3, 0, 3));
  L(:, 2:4) = testrng(3) + 1i * testrng(3);
  L = tpoly(L, [2; 1], 3);
  H = compose(F, L);
  assert(~isreal(coeffs(H)));
  expect_near(evaluate(H, X), by_definition(F, evaluate(L, X)), ...
              'real map composed with a complex one', 1e-14);
  % lie is linear in the field: along G1 + i G2 it is lie(F, G1) + i lie(F, G2).
  G1 = random_map(3, [2; 1], 3);
  G2 = random_map(3, [2; 1], 3);
  Gz = tpoly(coeffs(G1) + 1i * coeffs(G2), [2; 1], 3);
  expect_near(coeffs(lie(F, Gz)), coeffs(lie(F, G1)) + 1i * coeffs(lie(F, G2)), ...
              'lie along a complex field', 1e-15);
  % flow of x' = i x: exp(i T) x.
  C = zeros(1, ntrmsum(1, 0, 3));
  C(2) = 1i;
  P = coeffs(flow(tpoly(C, 1, 3), 0.7));
  expect_near(P(2), exp(0.7i), 'flow of x'' = i x', 1e-15);
  % translate to a complex point; evaluate a real map at complex points.
  a = [0.1i; -0.2; 0.3 + 0.1i];
  expect_near(evaluate(translate(F, a), X), by_definition(F, X + a), ...
              'translate to a complex point', 1e-14);
  % A complex map composed with a real linear one.
  Fz = tpoly(coeffs(F) * (1 + 2i), [2; 1], 3);
  Lr = tpoly(real(coeffs(L)), [2; 1], 3);
  expect_near(evaluate(compose(Fz, Lr), X), by_definition(Fz, evaluate(Lr, X)), ...
              'complex map composed with a real one', 1e-14);
end

function check_errors()
  % Every misuse: one error with its identifier, the message naming the
  % function.
  x2 = tpoly(2, 3);
  x3 = tpoly(3, 3);
  xs = tpoly([1; 1], 3);
  bad = tpoly(zeros(3, ntrmsum(2, 0, 3)), 2, 3);
  cases = {
    @() evaluate(x2, [1; 2; 3]),           'polytrunc:evaluate:points'
    @() evaluate(x2, 'ab'),                 'polytrunc:evaluate:points'
    @() compose(x2, x3),                    'polytrunc:compose:components'
    @() compose(x2, [1; 2]),                'polytrunc:compose:nottpoly'
    @() compose([1; 2], x2),                'polytrunc:compose:nottpoly'
    @() evaluate([1 2], x2),                'polytrunc:evaluate:nottpoly'
    @() evaluate(x2),                       'polytrunc:evaluate:nargin'
    @() compose(x2),                        'polytrunc:compose:nargin'
    @() translate(x2),                      'polytrunc:translate:nargin'
    @() deriv(x2),                          'polytrunc:deriv:nargin'
    @() lie(x2),                            'polytrunc:lie:nargin'
    @() evaluate(x2, true(2, 1)),           'polytrunc:evaluate:points'
    @() evaluate(x2, {1; 2}),               'polytrunc:evaluate:points'
    @() evaluate(x2, ones(2, 2, 2)),        'polytrunc:evaluate:points'
    @() evaluate(x2, [1 NaN; 2 3]),         'polytrunc:evaluate:nonfinite'
    @() evaluate(x2, [Inf; 2]),             'polytrunc:evaluate:nonfinite'
    @() translate(x2, [1 2 3]),             'polytrunc:translate:point'
    @() translate(x2, ones(2)),             'polytrunc:translate:point'
    @() translate(x2, 'ab'),                'polytrunc:translate:point'
    @() translate(x2, x2),                  'polytrunc:translate:point'
    @() translate(x2, [1 -Inf]),            'polytrunc:translate:nonfinite'
    @() deriv(x2, NaN),                     'polytrunc:deriv:index'
    @() deriv(x2, Inf),                     'polytrunc:deriv:index'
    @() deriv(x2, [1 2]),                   'polytrunc:deriv:index'
    @() deriv(x2, 1i),                      'polytrunc:deriv:index'
    @() deriv(x2, '1'),                     'polytrunc:deriv:index'
    @() deriv(tpoly(5, [], 2), 1),          'polytrunc:deriv:index'
    @() integ(x2, NaN),                     'polytrunc:integ:index'
    @() lie(x2, [1; 2]),                    'polytrunc:lie:nottpoly'
    @() liebracket(x2, 1),                  'polytrunc:liebracket:nottpoly'
    @() liebracket(bad, bad),               'polytrunc:liebracket:components'
    @() mapinv(x2 + NaN * x2(1)^2),         'polytrunc:mapinv:nonfinite'
    @() mapinv(tpoly([0 Inf 0; 0 0 1], 2, 1)), 'polytrunc:mapinv:nonfinite'
    @() mapinv(tpoly(5, [], 2)),            'polytrunc:mapinv:components'
    @() deriv(x2, 3),                       'polytrunc:deriv:index'
    @() deriv(x2, 1.5),                     'polytrunc:deriv:index'
    @() integ(x2, 0),                       'polytrunc:integ:index'
    @() lie(x2, xs),                        'polytrunc:lie:subvectors'
    @() lie(x2, bad),                       'polytrunc:lie:components'
    @() liebracket(x2, x3),                 'polytrunc:liebracket:subvectors'
    @() flow(x2, [1 2]),                    'polytrunc:flow:time'
    @() flow(bad, 1),                       'polytrunc:flow:components'
    @() flow(tpoly([0 1], 1, 1), 1e4),      'polytrunc:flow:convergence'
    @() mapinv(tpoly([0 1 1; 0 2 2], 2, 1)), 'polytrunc:mapinv:singular'
    @() mapinv(tpoly([1 1 0; 0 0 1], 2, 1)), 'polytrunc:mapinv:constant'
    @() mapinv(tpoly([0 1 0 0; 0 0 1 0], 3, 1)), 'polytrunc:mapinv:components'
    @() mapinv(tpoly(zeros(2, 1), 2, 0)),   'polytrunc:mapinv:singular'
  };
  for k = 1:size(cases, 1)
    expect_identifier(cases{k, 1}, cases{k, 2});
  end
end

function k = linear_rows(p, q)
  % Row k of the coefficient matrix of a p-by-q tpoly holds entry
  % (floor((k-1)/q)+1, mod(k-1,q)+1); the entry F(j) of MATLAB's linear
  % index, (mod(j-1,p)+1, floor((j-1)/p)+1), is row k(j).
  j = (1:p * q)';
  k = mod(j - 1, p) * q + floor((j - 1) / p) + 1;
end

function check_entry_order()
  % Matrix-shaped values: what a user sees follows F(:), column by column,
  % while tpoly(C, n, D, [p q]) takes C row by row.
  n = [2; 1];
  D = 3;
  nc = ntrmsum(3, 0, D);
  p = 2;
  q = 3;
  C = testrng(p * q, nc) - 0.5;
  F = tpoly(C, n, D, [p q]);
  lin = linear_rows(p, q);
  X = testrng(3, 5) - 0.5;
  % evaluate: numel(F)-by-K, row j the values of F(j); one point: the shape.
  V = evaluate(F, X);
  expect_near(size(V), [p * q, 5], 'evaluate of a 2-by-3 array, size');
  expect_near(V, by_definition(tpoly(C(lin, :), n, D), X), ...
              'evaluate of a 2-by-3 array, rows in F(:) order', 1e-14);
  V1 = evaluate(F, X(:, 1));
  expect_near(size(V1), [p q], 'evaluate of a 2-by-3 array at one point, size');
  expect_near(V1(:), V(:, 1), 'evaluate of a 2-by-3 array at one point', 1e-15);
  % jacobian: row j the gradient of F(j), and constant(J) is linear(F).
  J = jacobian(F);
  expect_near(size(J), [p * q, 3], 'jacobian of a 2-by-3 array, size');
  expect_near(constant(J), linear(F), 'constant(jacobian) and linear');
  expect_near(constant(J), C(lin, 2:4), 'constant(jacobian) and the coefficients');
  step = 1e-5;
  Jx = evaluate(J, X(:, 2));
  for v = 1:3
    e = zeros(3, 1);
    e(v) = step;
    fd = (evaluate(F, X(:, 2) + e) - evaluate(F, X(:, 2) - e)) / (2 * step);
    expect_near(Jx(:, v), fd(:), sprintf('jacobian of a 2-by-3 array, column %d', v), 1e-9);
  end
  % compose: x_k takes G(k) of a 2-by-2 G, the same as G(:).
  x = tpoly(4, D);
  Hc = testrng(2, ntrmsum(4, 0, D)) - 0.5;
  H = tpoly(Hc, 4, D);
  Gc = testrng(4, ntrmsum(4, 0, D)) - 0.5;
  Gc(:, 1) = 0;
  G = tpoly(Gc, 4, D, [2 2]);
  Gcol = tpoly(Gc(linear_rows(2, 2), :), 4, D);
  expect_near(coeffs(compose(H, G)), coeffs(compose(H, Gcol)), 'compose with a 2-by-2 inner map');
  X4 = 1e-3 * (testrng(4, 3) - 0.5);
  % exact for degrees <= D, and degree D+1.. terms of size 1e-12 at 1e-3
  expect_near(evaluate(compose(H, G), X4), by_definition(H, evaluate(G, X4)), ...
              'compose with a 2-by-2 inner map, at points', 1e-11);
  % lie: the component along x_v is G(v).
  Fs = tpoly(testrng(1, ntrmsum(4, 0, D)) - 0.5, 4, D);
  expect_near(coeffs(lie(Fs, G)), coeffs(lie(Fs, Gcol)), 'lie along a 2-by-2 field');
  lin4 = zeros(1, ntrmsum(4, 0, D));
  lin4(2:5) = [1 10 100 1000];
  % the derivative of x1 + 10 x2 + 100 x3 + 1000 x4 along G is
  % G(1) + 10 G(2) + 100 G(3) + 1000 G(4), entries of G(:)
  expected = [1 10 100 1000] * Gc(linear_rows(2, 2), :);
  expect_near(coeffs(lie(tpoly(lin4, 4, D), G)), expected, ...
              'lie of a linear function along a 2-by-2 field', 1e-14);
  % liebracket of matrix-shaped fields: the bracket of the columns.
  Y = tpoly(testrng(4, ntrmsum(4, 0, D)) - 0.5, 4, D, [2 2]);
  Yc = coeffs(Y);
  Ycol = tpoly(Yc(linear_rows(2, 2), :), 4, D);
  expect_near(coeffs(liebracket(G, Y)), coeffs(liebracket(Gcol, Ycol)), ...
              'liebracket of 2-by-2 fields');
  % mapinv: component k is F(k); the inverse is a column.
  Mc = Gc;
  Mc(:, 2:5) = Mc(:, 2:5) + 2 * eye(4);
  M = tpoly(Mc, 4, D, [2 2]);
  Minv = mapinv(M);
  expect_near(size(Minv), [4 1], 'size of mapinv of a 2-by-2 map');
  Mcol = tpoly(Mc(linear_rows(2, 2), :), 4, D);
  expect_near(coeffs(compose(Minv, Mcol)), coeffs(x), 'mapinv of a 2-by-2 map, on the left', 1e-12);
  % M(Minv(y)) = y with F(k) = y_k, stored row by row
  I = coeffs(x);
  E = zeros(size(I));
  E(linear_rows(2, 2), :) = I;
  expect_near(coeffs(compose(M, Minv)), E, 'mapinv of a 2-by-2 map, on the right', 1e-12);
end

function check_no_variables()
  % A map without variables (sub-vectors [], 0 or [0; 0]) is a map of
  % constants: every map function takes it.
  for n = {zeros(0, 1), 0, [0; 0]}
    F = tpoly([5; 6], n{1}, 3);
    expect_near(evaluate(F, zeros(0, 4)), repmat([5; 6], 1, 4), ...
                'evaluate at four points, no variables');
    expect_near(evaluate(F, zeros(0, 1)), [5; 6], 'evaluate at one point, no variables');
    J = jacobian(F);
    expect_near(size(J), [2 0], 'jacobian size, no variables');
    expect_near(coeffs(translate(F, zeros(0, 1))), [5; 6], 'translate, no variables');
    E = tpoly(zeros(0, 1), n{1}, 3);
    expect_near(coeffs(lie(F, E)), [0; 0], 'lie along a field of no components');
    expect_near(size(liebracket(E, E)), [0 1], 'liebracket of no components');
    expect_near(size(mapinv(E)), [0 1], 'mapinv of no components');
    % F of no variables after any inner map of no components: its constants
    % over the inner map's variables.
    expect_near(coeffs(compose(F, tpoly(zeros(0, 3), 1, 2))), [5 0 0; 6 0 0], ...
                'compose into an inner map of no components');
    % an inner map of constants into a map with variables: the value there
    x = tpoly(2, 3);
    K = compose(1 + x(1) * x(2) + x(2)^3, tpoly([2; 3], n{1}, 3));
    expect_near(coeffs(K), 1 + 2 * 3 + 27, 'compose with an inner map of constants');
  end
end

function check_degree_ranges()
  % An inner map or field without constant part goes to the plug-in over
  % its degrees 1..D: the same numbers, bit for bit, as over 0..D, and the
  % composition exact to rounding against evaluation.
  for c = {6, 4; [2; 1], 6; 2, 3}'
    [n, D] = c{:};
    N = sum(n);
    F = random_map(N, n, D);
    G = random_map(N, n, D, true);
    [f, ~, ~] = coeffs(F);
    g = coeffs(G);
    nf = [zeros(numel(n), 1), n];
    nf(1) = N;
    full_range = subst(f, nf, [0 D], g, [n, n], [0 D], [0 D]);
    assert(isequal(coeffs(compose(F, G)), full_range));
    assert(isequal(coeffs(lie(F, G)), liedv(f, nf, [0 D], g, [n, n], [0 D], [0 D])));
    X = 1e-2 * (testrng(N, 3) - 0.5);
    tail = max(max(abs(evaluate(compose(F, G), X) - by_definition(F, evaluate(G, X)))));
    assert(tail < 1e-2^(D + 1) * 10);
  end
end
