function test_tpoly_functions()
  % The functions a user reaches for on tpoly values, checked against the
  % mathematics: determinants and traces against the entry formulas at
  % points, A \ B and B / A by A X = B to the truncation, norms against
  % the closed form and pointwise, sums and products against the entries,
  % comparisons, coefficient norms, parts, and the undefined functions.
  check_det_trace();
  check_division();
  check_norm();
  check_sum_prod();
  check_comparisons();
  check_coefficients();
  check_no_variables();
  check_undefined();
end

function check_det_trace()
  % Entries of degree <= 1 and an order at least the size: det(F) is then
  % an exact polynomial, equal at every point to det of the values.
  testrng('seed', 17);
  X = testrandn(3, 4);
  for p = [2 3 11]
    if p == 11
      n = 1;
    else
      n = 3;
    end
    F = random_matrix(p, p, n, p, 1);
    d = det(F);
    t = trace(F);
    for k = 1:size(X, 2)
      x = 0.5 * X(1:n, k);
      V = values(F, x);
      check_close(evaluate(d, x), det(V), sprintf('det of a %dx%d at a point', p, p), 1e-11);
      check_close(evaluate(t, x), trace(V), sprintf('trace of a %dx%d at a point', p, p), 1e-13);
    end
  end
  % Entries of higher degree, truncated: the Leibniz formula, a sum over
  % the permutations of products of entries, formed with .* and +.
  for cplx = [0 1]
    F = random_matrix(3, 3, 2, 4, 3) + cplx * 1i * random_matrix(3, 3, 2, 4, 3);
    check_close(coeffs(det(F)), coeffs(leibniz(F)), sprintf('det by Leibniz, complex %d', cplx), ...
                1e-12);
  end
  % A singular constant part, as for the Jacobian at a fold.
  x = tpoly(2, 4);
  check_close(coeffs(det([x(1), x(2); x(2), x(1) .^ 2])), coeffs(x(1) .^ 3 - x(2) .^ 2), ...
              'det with a singular constant part', 0);
  % det(A B) = det(A) det(B), also for the elimination of large matrices.
  A = random_matrix(12, 12, 1, 3, 2) + 4 * eye(12);
  B = random_matrix(12, 12, 1, 3, 2) - 3 * eye(12);
  check_close(coeffs(det(A * B)), coeffs(det(A) .* det(B)), 'det(A B) of 12x12', 1e-9);
  R = random_matrix(12, 12, 1, 3, 1);
  check_error(@() det(R - constant(R)), 'polytrunc:det:singular', ...
              'det of a large matrix with a singular constant part');
  check_error(@() det(x.'), 'polytrunc:det:shape', 'det of a 1x2');
  check_error(@() trace(x), 'polytrunc:trace:shape', 'trace of a 2x1');
end

function check_division()
  % X = A \ B satisfies A X = B through the order; a numeric A gives the
  % numeric solve of every coefficient.
  testrng('seed', 5);
  n = [2; 1];
  A = random_matrix(3, 3, n, 5, 5) + [3 1 0; 0 -2 1; 1 0 4];
  B = random_matrix(3, 2, n, 5, 5);
  cases = {
    'tpoly A, tpoly B',      A,                  B;
    'tpoly A, numeric B',    A,                  [1 2; 3 4; 5 6];
    'numeric A, tpoly B',    [2 1 0; 1 3 1; 0 1 4], B;
    'complex A',             A + 0.5i * random_matrix(3, 3, n, 5, 5), B;
    'complex B',             A,                  B - 2i * random_matrix(3, 2, n, 5, 5);
  };
  for c = 1:size(cases, 1)
    a = cases{c, 2};
    b = cases{c, 3};
    X = a \ b;
    check_close(size(X), [3 2], [cases{c, 1} ': size'], 0);
    % Rounding relative to the sizes of the factors.
    tol = 1e-14 * magnitude(a) * cnorm(X);
    check_small(cnorm(a * X - b), tol, [cases{c, 1} ': A*X - B']);
    Y = b.' / a.';
    check_small(cnorm(Y * a.' - b.'), tol, [cases{c, 1} ': Y*A.'' - B.''']);
  end
  % A numeric A: every coefficient column solved alone.
  Cb = coeffs(B);
  Xn = coeffs([2 1 0; 1 3 1; 0 1 4] \ B);
  M = [2 1 0; 1 3 1; 0 1 4];
  for j = 1:2
    check_close(Xn(j:2:end, :), M \ Cb(j:2:end, :), 'numeric A, column by column', 1e-14);
  end
  % Orders 5 and 3: the quotient is kept to order 3; scalar divisors.
  x = tpoly(n, 3);
  X = A \ [x(1); x(2); 1 + x(3)];
  check_close(order(X), 3, 'order of the quotient', 0);
  check_small(cnorm(truncate(A, 3) * X - [x(1); x(2); 1 + x(3)]), 1e-12, 'mixed orders');
  check_close(coeffs((1 + x(1)) \ x), coeffs(x ./ (1 + x(1))), 'single-entry A', 1e-15);
  check_small(cnorm(inv(A) * A - eye(3)), 1e-12, 'inv(A) A');
  bad = {
    'singular constant part', @() [x(1), x(2); x(2), x(1)] \ [1; 2], 'polytrunc:mldivide:singular';
    'NaN constant part',      @() [NaN 1; 0 1] \ x(1:2),            'polytrunc:mldivide:nonfinite';
    'non-square A',           @() [1 2 3; 4 5 6] \ x(1:2),          'polytrunc:mldivide:shape';
    'rows of B',              @() eye(2) \ x,                       'polytrunc:mldivide:shape';
    'cell A',                 @() {1} \ x,                          'polytrunc:mldivide:operand';
    'struct B',               @() x(1) \ struct(),                  'polytrunc:mldivide:operand';
    'B / non-square',         @() x.' / [1 2; 3 4; 5 6],            'polytrunc:mrdivide:shape';
    'B / A, columns',         @() x / eye(2),                       'polytrunc:mrdivide:shape';
    'B / singular',   @() x(1:2).' / [x(1), x(2); x(2), x(1)], 'polytrunc:mrdivide:singular';
    'x / struct()',           @() x / struct(),                     'polytrunc:mrdivide:operand';
    'x / {1}',                @() x / {1},                          'polytrunc:mrdivide:operand';
    'x / @sin',               @() x / @sin,                         'polytrunc:mrdivide:operand';
    'x / ''a''',              @() x / 'a',                          'polytrunc:mrdivide:operand';
    '{1} / x',                @() {1} / x(1),                       'polytrunc:mrdivide:operand';
    'inv of a 3x1',           @() inv(x),                           'polytrunc:inv:shape';
  };
  for c = 1:size(bad, 1)
    check_error(bad{c, 2}, bad{c, 3}, bad{c, 1});
  end
end

function check_norm()
  % norm([1; x1]) = sqrt(1 + x1^2) = 1 + x1^2/2 - x1^4/8 + x1^6/16 - ...
  x = tpoly(1, 6);
  check_close(coeffs(norm([1 + 0 * x; x])), [1 0 1/2 0 -1/8 0 1/16], 'norm([1; x])', 1e-15);
  check_close(coeffs(norm([1 + 0 * x, x], 'fro')), [1 0 1/2 0 -1/8 0 1/16], 'norm, fro', 1e-15);
  % Complex entries, real variables: |1 + i x| = sqrt(1 + x^2) as well.
  check_close(coeffs(norm(1 + 1i * x)), [1 0 1/2 0 -1/8 0 1/16], 'norm(1 + i x)', 1e-15);
  % A field written for numbers, r = norm(x(1:2)), about (3, 4): the
  % series differs from the norm of the values by O(h^(D+1)).
  D = 6;
  y = tpoly(3, D);
  z = [3; 4; 0] + y;
  field = @(v) -v(1:2) / norm(v(1:2)) ^ 3;
  G = field(z);
  dirn = [0.6; -0.3; 0.5];
  err = zeros(1, 2);
  for s = 1:2
    h = 1 / s;
    v = [3; 4; 0] + h * dirn;
    err(s) = max(abs([evaluate(norm(z(1:2)), h * dirn) - norm(v(1:2)); ...
                      evaluate(G, h * dirn) - field(v)]));
  end
  if ~(err(1) < 1e-3 && err(2) < err(1) / 2 ^ D + 1e-14)
    error('test_tpoly_functions:norm', 'norm field: errors %g, %g, not O(h^%d)', err(1), ...
          err(2), D + 1);
  end
  check_close(constant(norm(z(1:2))), 5, 'norm at the expansion point', 1e-15);
  check_close(coeffs(norm(y([]))), zeros(1, ntrmsum(3, 0, D)), 'norm of an empty vector', 0);
  check_error(@() norm([z(1), z(2); z(3), z(1)]), 'polytrunc:norm:undefined', 'matrix norm');
  check_error(@() norm(z, 1), 'polytrunc:norm:undefined', 'norm(F, 1)');
  check_error(@() norm(z, Inf), 'polytrunc:norm:undefined', 'norm(F, Inf)');
  check_error(@() norm(y(1:2)), 'polytrunc:norm:zero', 'norm at a zero');
end

function check_sum_prod()
  % Along each dimension against the entries combined one by one; at a
  % point the sum of the series is the sum of the values exactly.
  testrng('seed', 23);
  n = [1; 1];
  F = random_matrix(2, 3, n, 4, 4) + 1i * random_matrix(2, 3, n, 4, 4);
  cases = {
    'sum(F)',     sum(F),     [F(1, 1) + F(2, 1), F(1, 2) + F(2, 2), F(1, 3) + F(2, 3)];
    'sum(F, 1)',  sum(F, 1),  [F(1, 1) + F(2, 1), F(1, 2) + F(2, 2), F(1, 3) + F(2, 3)];
    'sum(F, 2)',  sum(F, 2),  [F(1, 1) + F(1, 2) + F(1, 3); F(2, 1) + F(2, 2) + F(2, 3)];
    'sum(F, 3)',  sum(F, 3),  F;
    'sum(row)',   sum(F(2, :)), F(2, 1) + F(2, 2) + F(2, 3);
    'sum(col)',   sum(F(:, 3)), F(1, 3) + F(2, 3);
    'prod(F)',    prod(F),    [F(1, 1) .* F(2, 1), F(1, 2) .* F(2, 2), F(1, 3) .* F(2, 3)];
    'prod(F, 2)', prod(F, 2), [F(1, 1) .* F(1, 2) .* F(1, 3); F(2, 1) .* F(2, 2) .* F(2, 3)];
    'prod(row)',  prod(F(1, :)), F(1, 1) .* F(1, 2) .* F(1, 3);
    'prod(col)',  prod(F(:, 2)), F(1, 2) .* F(2, 2);
  };
  for c = 1:size(cases, 1)
    check_close(size(cases{c, 2}), size(cases{c, 3}), [cases{c, 1} ': size'], 0);
    check_close(coeffs(cases{c, 2}), coeffs(cases{c, 3}), cases{c, 1}, 1e-14);
  end
  x = [0.3; -0.2];
  check_close(evaluate(sum(F, 2), x), sum(values(F, x), 2), 'sum at a point', 1e-14);
  E = F([]);
  check_close([size(sum(E)), size(prod(E)), size(sum(E, 2))], [1 1 1 1 0 1], 'empty sizes', 0);
  check_close(constant(prod(E)), 1, 'empty product', 0);
  check_error(@() sum(F, -1), 'polytrunc:sum:dim', 'sum along dimension -1');
  check_error(@() prod(F, NaN), 'polytrunc:prod:dim', 'prod along dimension NaN');
end

function check_comparisons()
  x = tpoly(2, 3);
  y = tpoly([1; 1], 3);
  z = 0 * x(1);
  cases = {
    'equal entries',       [x(1), 2 + z] == [x(1), 2 + z],  [true true];
    'unequal entries',     x == [x(1); x(1)],              [true; false];
    'number broadcast',    [x(1) - x(1); x(2)] == 0,        [true; false];
    'scalar broadcast',    x(2) == x,                       [false; true];
    'smaller order',       x == tpoly(2, 1),                [true; true];
    'ne',                  x ~= [x(1); 0],                  [false; true];
    'rounding differs',    (x(1) + 1e-300) == x(1),         false;
    'isequal, same',       isequal(x(1) + x(2), x(2) + x(1)), true;
    'isequal, sub-vectors', isequal(x, y),                  false;
    'isequal, orders',     isequal(x, tpoly(2, 4)),         false;
    'isequal, shapes',     isequal(x, x.'),                 false;
    'isequal, a number',   isequal(z, 0),                   false;
    'isequal, three',      isequal(x, x, tpoly(2, 3)),      true;
  };
  for c = 1:size(cases, 1)
    check_close(cases{c, 2}, cases{c, 3}, cases{c, 1}, 0);
    if ~islogical(cases{c, 2})
      error('test_tpoly_functions:class', '%s: not logical', cases{c, 1});
    end
  end
  check_error(@() x == y, 'polytrunc:', '== over different sub-vectors');
  check_error(@() x == [x(1); x(2); x(1)], 'polytrunc:', '== of 2x1 and 3x1');
end

function check_coefficients()
  % exp(a s), s = x1 + x2: degree k is a^k (x1 + x2)^k / k!, whose largest
  % coefficient is a^k binom(k, floor(k/2)) / k!.
  D = 6;
  x = tpoly(2, D);
  a = -1.5;
  F = exp(a * (x(1) + x(2)));
  k = 0:D;
  peak = abs(a) .^ k .* arrayfun(@(m) nchoosek(m, floor(m / 2)), k) ./ factorial(k);
  check_close(cnorm(F, 'deg'), peak, 'cnorm by degree', 1e-14);
  check_close(cnorm(F), max(peak), 'cnorm', 1e-14);
  check_close(cnorm([F; 3i + 0 * F]), 3, 'cnorm of a complex entry', 0);
  for d = 0:D
    E = [(d:-1:0).', (0:d).'];
    binomial = arrayfun(@(i) nchoosek(d, i), 0:d);
    V = coeff(part(F, d), E);
    check_close(V, a ^ d * binomial / factorial(d), sprintf('part of degree %d', d), 1e-14);
    check_close(cnorm(part(F, d)), peak(d + 1), sprintf('part %d, cnorm', d), 1e-14);
  end
  check_close(coeffs(part(F, [2 D]) + part(F, [0 1])), coeffs(F), 'parts add up', 0);
  check_close(coeffs(nonlinear(F)), coeffs(part(F, [2 D])), 'nonlinear part', 0);
  check_close(coeffs(nonlinear(F) + part(F, 1) + constant(F)), coeffs(F), 'F by parts', 1e-15);
  % chop: the rounding noise of exp(s) exp(-s) goes, the constant 1 stays.
  s = x(1) + x(2);
  P = exp(s) .* exp(-s);
  check_close(coeffs(chop(P)), coeffs(1 + 0 * s), 'chop of exp(s) exp(-s)', 0);
  check_close(char(P, 1e-12), '1', 'char with a tolerance', 0);
  check_error(@() part(F, D + 1), 'polytrunc:part:degree', 'part above the order');
  check_error(@() part(F, [1 NaN]), 'polytrunc:part:degree', 'part with NaN');
  check_error(@() chop(F, [1 2]), 'polytrunc:chop:tol', 'chop with two tolerances');
  check_error(@() cnorm(F, 'fro'), 'polytrunc:cnorm:option', 'cnorm with another option');
end

function check_no_variables()
  % A map without variables is an array of constants: every function acts
  % as on the numeric array.
  M = [1 2; 3 4];
  E = tpoly(reshape(M.', [], 1), [], 3, [2 2]);
  cases = {
    'det',        constant(det(E)),           det(M);
    'trace',      constant(trace(E)),         trace(M);
    'sum',        constant(sum(E)),           sum(M);
    'prod, 2',    constant(prod(E, 2)),       prod(M, 2);
    'A \ b',      constant(E \ [1; 1]),        M \ [1; 1];
    'b / A',      constant([1 1] / E),        [1 1] / M;
    'inv',        constant(inv(E)),           inv(M);
    'norm',       constant(norm(E(:, 1))),    norm(M(:, 1));
    'cnorm, deg', cnorm(E, 'deg'),            [4 0 0 0];
    '==',         E == M,                     true(2);
    'part',       constant(part(E, [0 3])),   M;
    'nonlinear',  constant(nonlinear(E)),     zeros(2);
  };
  for c = 1:size(cases, 1)
    check_close(cases{c, 2}, cases{c, 3}, ['no variables: ' cases{c, 1}], 1e-15);
  end
end

function check_undefined()
  x = tpoly(2, 2);
  calls = {
    'abs',     @() abs(x);
    'sign',    @() sign(x);
    'lt',      @() x < 1;
    'gt',      @() 1 > x;
    'le',      @() x <= x;
    'ge',      @() x >= 0;
    'double',  @() double(x);
    'single',  @() single(x);
    'logical', @() logical(x);
    'max',     @() max(x);
    'min',     @() min(x, 1);
    'sort',    @() sort(x);
    'floor',   @() floor(x);
    'ceil',    @() ceil(x);
    'round',   @() round(x);
    'fix',     @() fix(x);
    'mod',     @() mod(x, 2);
    'rem',     @() rem(x, 2);
    'and',     @() x & true;
    'or',      @() false | x;
    'not',     @() ~x;
    'xor',     @() xor(x, true);
    'any',     @() any(x);
    'all',     @() all(x);
    'find',    @() find(x);
    'colon',   @() x(1):3;
    'logical', @() truth(x(1));
  };
  for c = 1:size(calls, 1)
    check_error(calls{c, 2}, ['polytrunc:' calls{c, 1} ':undefined'], calls{c, 1});
  end
end

function truth(F)
  % A tpoly as the condition of an if.
  if F
  end
end

function F = random_matrix(p, q, n, D, dmax)
  % A p-by-q tpoly over the sub-vectors n, order D, with seeded normal
  % coefficients up to degree dmax and none above.
  N = sum(n);
  C = testrandn(p * q, ntrmsum(N, 0, D));
  C(:, ntrmsum(N, 0, dmax) + 1:end) = 0;
  F = tpoly(C, n, D, [p q]);
end

function V = values(F, x)
  % The values of the entries of F at the point x, as a numeric array of
  % F's size, entry by entry.
  V = zeros(size(F));
  for k = 1:numel(V)
    V(k) = evaluate(F(k), x);
  end
end

function d = leibniz(F)
  % det(F) = sum over permutations s of sign(s) prod_i F(i, s(i)).
  p = size(F, 1);
  P = perms(1:p);
  d = 0 * F(1, 1);
  for r = 1:size(P, 1)
    s = P(r, :);
    term = F(1, s(1));
    for i = 2:p
      term = term .* F(i, s(i));
    end
    I = eye(p);
    d = d + det(I(s, :)) * term;
  end
end

function m = magnitude(v)
  if isa(v, 'tpoly')
    m = cnorm(v);
  else
    m = max(abs(v(:)));
  end
end

function check_close(actual, expected, label, tol)
  if ~isequal(size(actual), size(expected))
    error('test_tpoly_functions:size', '%s: size %s, expected %s', label, ...
          mat2str(size(actual)), mat2str(size(expected)));
  end
  if tol == 0
    ok = isequal(actual, expected);
  else
    ok = all(abs(actual(:) - expected(:)) <= tol * max(1, abs(expected(:))));
  end
  if ~ok
    if ischar(actual)
      error('test_tpoly_functions:value', '%s: got %s, expected %s', label, actual, expected);
    end
    error('test_tpoly_functions:value', '%s:\n  got      %s\n  expected %s', label, ...
          mat2str(double(actual), 17), mat2str(double(expected), 17));
  end
end

function check_small(v, tol, label)
  if ~(v <= tol)
    error('test_tpoly_functions:value', '%s: %g, not below %g', label, v, tol);
  end
end

function check_error(f, id, label)
  % f() must fail with an identifier that starts with id.
  try
    f();
  catch err
    if ~strncmp(err.identifier, id, numel(id))
      error('test_tpoly_functions:identifier', '%s: identifier ''%s'' (%s), expected %s', ...
            label, err.identifier, err.message, id);
    end
    return
  end
  error('test_tpoly_functions:none', '%s: no error, expected %s', label, id);
end
