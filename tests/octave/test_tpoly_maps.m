function test_tpoly_maps()
  % Taylor maps as values: evaluation against the definition of the
  % coefficient layout, composition against direct iteration, flows against
  % the matrix exponential and the group law, inversion by composition,
  % Jacobians against finite differences, the bracket identity, derivatives
  % and antiderivatives, complex promotion and every misuse.
  rand("seed", 11);
  check_evaluate();
  check_compose();
  check_translate();
  check_derivatives();
  check_flow();
  check_mapinv();
  check_bracket();
  check_complex_promotion();
  check_errors();
  printf("tpoly maps: all checks pass\n");
end

function F = random_map(p, n, D, nonconstant)
  % A p-component tpoly over the sub-vectors n with random coefficients
  % of order 1 that fall off with the degree.
  N = sum(n);
  E = reduced_exponents(n, 0, D);
  scale = 0.5 .^ sum(E, 2)';
  C = (rand(p, rows(E)) - 0.5) .* scale;
  if nargin > 3 && nonconstant
    C(:, 1) = 0;
  end
  F = tpoly(C, n, D);
end

function V = by_definition(F, X)
  % Values of F at the columns of X from the exponents of its columns.
  [C, n, D] = coeffs(F);
  E = reduced_exponents(n, 0, D);
  V = zeros(rows(C), columns(X));
  for k = 1:columns(X)
    V(:, k) = C * monomial_values(E, X(:, k));
  end
end

function check_evaluate()
  % Maps over several sub-vector layouts, real and complex points; a block
  % count of points beyond one block of work memory; against the
  % definition and against pows point by point.
  cases = {[3], 4; [2; 1], 5; [1; 0; 2], 3; [2; 2; 1], 4; [4], 0};
  for k = 1:rows(cases)
    [n, D] = cases{k, :};
    F = random_map(3, n, D);
    X = rand(sum(n), 7) - 0.5;
    assert(evaluate(F, X), by_definition(F, X), 1e-14);
    Z = X + 1i * (rand(size(X)) - 0.5);
    assert(evaluate(F, Z), by_definition(F, Z), 1e-14);
  end
  F = random_map(6, 6, 8);
  X = rand(6, 1500) - 0.5;
  [C, n, D] = coeffs(F);
  M = zeros(columns(C), columns(X));
  for k = 1:columns(X)
    M(:, k) = pows(X(:, k), n, [0 D]);
  end
  assert(evaluate(F, X), C * M, 1e-13);
  % Other numeric classes of points are taken as their double values.
  assert(evaluate(F, sparse(X(:, 1:3))), C * M(:, 1:3), 1e-13);
  assert(evaluate(F, single([0.5 0.25; -0.5 0; 0 1; 1 1; -1 0.5; 0 0])), ...
         evaluate(F, [0.5 0.25; -0.5 0; 0 1; 1 1; -1 0.5; 0 0]));
  % No variables at all: the constants, at every point.
  assert(evaluate(tpoly([5; 6], zeros(0, 1), 3), zeros(0, 4)), repmat([5; 6], 1, 4));
  % A real map at one point of a 2-by-3 array keeps the shape, entries
  % row by row.
  C = rand(6, ntrmsum(2, 0, 2));
  F = tpoly(C, 2, 2, [2 3]);
  v = C * pows([0.3; -0.6], 2, [0 2]);
  assert(evaluate(F, [0.3; -0.6]), reshape(v, 3, 2).', 1e-15);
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
  X = 1e-3 * (rand(2, 9) - 0.5);
  Y = X;
  for k = 1:4
    Y = h(Y);
  end
  assert(evaluate(G, X), Y, 1e-13);

  % Maps without constant parts: the composition agrees with evaluating
  % one map at the values of the other up to the truncated tail, cubic
  % in the size of the points beyond order 2 (checked at two sizes).
  F = random_map(3, [2; 1], 2, true);
  G = random_map(3, [1; 2], 2, true);
  H = compose(F, G);
  [~, nH] = coeffs(H);
  assert(nH, [1; 2]);
  sizes = [1e-2 1e-3];
  err = zeros(size(sizes));
  X = rand(3, 5) - 0.5;
  for k = 1:numel(sizes)
    Xs = sizes(k) * X;
    err(k) = max(max(abs(evaluate(H, Xs) - evaluate(F, evaluate(G, Xs)))));
  end
  assert(err(2) < err(1) * 1e-2);
  % With polynomial G of degree 1, nothing is cut: exact.
  L = random_map(3, [1; 2], 1);
  L = tpoly([coeffs(L), zeros(3, ntrmsum(3, 0, 4) - 4)], [1; 2], 4);
  F = random_map(2, [2; 1], 4);
  X = rand(3, 6) - 0.5;
  assert(evaluate(compose(F, L), X), evaluate(F, evaluate(L, X)), 1e-14);
end

function check_translate()
  for n = {[2], [1; 2]}
    F = random_map(2, n{1}, 5);
    a = rand(sum(n{1}), 1) - 0.5;
    X = rand(sum(n{1}), 6) - 0.5;
    assert(evaluate(translate(F, a), X), evaluate(F, X + a), 1e-13);
    assert(coeffs(translate(translate(F, a), -a)), coeffs(F), 1e-13);
  end
end

function check_derivatives()
  % Central differences with step 1e-5 agree to about 1e-9; the map has
  % order 4 and the points are of order 1.
  F = random_map(2, [2; 1], 4);
  J = jacobian(F);
  assert(size(J), [2 3]);
  X = rand(3, 4) - 0.5;
  step = 1e-5;
  for k = 1:columns(X)
    Jx = evaluate(J, X(:, k));
    for v = 1:3
      e = zeros(3, 1);
      e(v) = step;
      fd = (evaluate(F, X(:, k) + e) - evaluate(F, X(:, k) - e)) / (2 * step);
      assert(Jx(:, v), fd, 1e-9);
      % deriv by one variable is that column of the Jacobian (below the
      % order, where both are exact).
      assert(evaluate(deriv(F, v), X(:, k)), Jx(:, v), 1e-14);
    end
  end
  % integ: its derivative gives F back without the top degree, and it
  % vanishes where x_k = 0.
  [C, n, D] = coeffs(F);
  top = ntrmsum(3, 0, D - 1) + 1;
  for v = 1:3
    I = integ(F, v);
    back = coeffs(deriv(I, v));
    assert(back(:, 1:top - 1), C(:, 1:top - 1), 1e-15);
    X0 = X;
    X0(v, :) = 0;
    assert(evaluate(I, X0), zeros(2, columns(X)), 1e-16);
  end
end

function check_flow()
  % A linear field x' = A x: the Lie series is expm(T A) x at every order.
  for c = {[3], 2, 0.4; [2; 1], 5, -1.3; [1; 1; 2], 3, 2.5}'
    [n, D, T] = c{:};
    N = sum(n);
    A = rand(N) - 0.5;
    C = zeros(N, ntrmsum(N, 0, D));
    C(:, 2:N + 1) = A;
    [P, ~, dP] = coeffs(flow(tpoly(C, n, D), T));
    assert(dP, D);
    assert(P(:, 2:N + 1), expm(T * A), 1e-13);
    P(:, 2:N + 1) = 0;
    assert(P, zeros(size(P)), 1e-14);
  end
  % The group law phi_S o phi_T = phi_(S+T) for a quadratic field without
  % constant part (no term lost to the truncation on the left).
  G = random_map(3, [2; 1], 6, true);
  Gc = coeffs(G);
  Gc(:, ntrmsum(3, 0, 2) + 1:end) = 0;
  G = tpoly(Gc, [2; 1], 6);
  assert(coeffs(compose(flow(G, 0.3), flow(G, 0.5))), coeffs(flow(G, 0.8)), 1e-12);
  % flow(G, T, F) is F composed with the flow.
  F = random_map(2, [2; 1], 6, true);
  assert(coeffs(flow(G, 0.4, F)), coeffs(compose(F, flow(G, 0.4))), 1e-12);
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
      Fc = Fc + 0.1i * (rand(size(Fc)) - 0.5) .* (Fc != 0);
    end
    F = tpoly(Fc, n, D);
    G = mapinv(F);
    I = coeffs(tpoly(n, D));
    assert(coeffs(compose(F, G)), I, 1e-12);
    assert(coeffs(compose(G, F)), I, 1e-12);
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
  assert(coeffs(compose(G, FP)), I(1:2, :), 1e-12);
  GP = tpoly([coeffs(G); I(3:4, :)], n, 5);
  assert(coeffs(compose(F, GP)), I(1:2, :), 1e-12);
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
    assert(left, coeffs(lie(h, Z)), 1e-13);
    assert(coeffs(liebracket(Y, X)), -coeffs(Z), 1e-15);
  end
end

function check_complex_promotion()
  % A real map with complex arguments: each result equals the complex
  % calculation, done here through real and imaginary parts by linearity
  % or by evaluation of exact polynomials.
  F = random_map(2, [2; 1], 3);
  X = rand(3, 4) - 0.5;
  % compose with a complex linear map: exact, check at points.
  L = zeros(3, ntrmsum(3, 0, 3));
  L(:, 2:4) = rand(3) + 1i * rand(3);
  L = tpoly(L, [2; 1], 3);
  H = compose(F, L);
  assert(! isreal(coeffs(H)));
  assert(evaluate(H, X), by_definition(F, evaluate(L, X)), 1e-14);
  % lie is linear in the field: along G1 + i G2 it is lie(F, G1) + i lie(F, G2).
  G1 = random_map(3, [2; 1], 3);
  G2 = random_map(3, [2; 1], 3);
  Gz = tpoly(coeffs(G1) + 1i * coeffs(G2), [2; 1], 3);
  assert(coeffs(lie(F, Gz)), coeffs(lie(F, G1)) + 1i * coeffs(lie(F, G2)), 1e-15);
  % flow of x' = i x: exp(i T) x.
  C = zeros(1, ntrmsum(1, 0, 3));
  C(2) = 1i;
  P = coeffs(flow(tpoly(C, 1, 3), 0.7));
  assert(P(2), exp(0.7i), 1e-15);
  % translate to a complex point; evaluate a real map at complex points.
  a = [0.1i; -0.2; 0.3 + 0.1i];
  assert(evaluate(translate(F, a), X), by_definition(F, X + a), 1e-14);
  % A complex map composed with a real linear one.
  Fz = tpoly(coeffs(F) * (1 + 2i), [2; 1], 3);
  Lr = tpoly(real(coeffs(L)), [2; 1], 3);
  assert(evaluate(compose(Fz, Lr), X), by_definition(Fz, evaluate(Lr, X)), 1e-14);
end

function check_errors()
  % Every misuse: one error with its identifier, the message naming the
  % function.
  x2 = tpoly(2, 3);
  x3 = tpoly(3, 3);
  xs = tpoly([1; 1], 3);
  bad = tpoly(zeros(3, ntrmsum(2, 0, 3)), 2, 3);
  cases = {
    @() evaluate(x2, [1; 2; 3]),           "polytrunc:evaluate:points"
    @() evaluate(x2, "ab"),                 "polytrunc:evaluate:points"
    @() compose(x2, x3),                    "polytrunc:compose:components"
    @() compose(x2, [1; 2]),                "polytrunc:compose:notTpoly"
    @() translate(x2, [1 2 3]),             "polytrunc:translate:point"
    @() deriv(x2, 3),                       "polytrunc:deriv:index"
    @() deriv(x2, 1.5),                     "polytrunc:deriv:index"
    @() integ(x2, 0),                       "polytrunc:integ:index"
    @() lie(x2, xs),                        "polytrunc:lie:subvectors"
    @() lie(x2, bad),                       "polytrunc:lie:components"
    @() liebracket(x2, x3),                 "polytrunc:liebracket:subvectors"
    @() flow(x2, [1 2]),                    "polytrunc:flow:time"
    @() flow(bad, 1),                       "polytrunc:flow:components"
    @() flow(tpoly([0 1], 1, 1), 1e4),      "polytrunc:flow:convergence"
    @() mapinv(tpoly([0 1 1; 0 2 2], 2, 1)), "polytrunc:mapinv:singular"
    @() mapinv(tpoly([1 1 0; 0 0 1], 2, 1)), "polytrunc:mapinv:constant"
    @() mapinv(tpoly([0 1 0 0; 0 0 1 0], 3, 1)), "polytrunc:mapinv:components"
    @() mapinv(tpoly(zeros(2, 1), 2, 0)),   "polytrunc:mapinv:singular"
  };
  for k = 1:rows(cases)
    [f, id] = cases{k, :};
    try
      f();
      error("test_tpoly_maps:noerror", "no error from %s", func2str(f));
    catch err
      name = strsplit(id, ":"){2};
      if !strcmp(err.identifier, id) || !strncmp(err.message, [name ": "], numel(name) + 2)
        error("test_tpoly_maps:wrongerror", "%s: got %s (%s), expected %s", func2str(f), ...
              err.identifier, err.message, id);
      end
    end
  end
end
