function test_tpoly_algebra()
  % tpoly construction, access, printing, arithmetic and elementary
  % functions: series against their known coefficients, identities between
  % functions to rounding, values against the functions themselves near 0,
  % array operations against the same operations on numeric arrays,
  % complex promotion, and the identifier of every misuse.
  check_known_series();
  check_identities();
  check_values_near_zero();
  check_arrays_as_numeric();
  check_products_and_powers();
  check_mixing();
  check_printing();
  check_errors();
end

function check_known_series()
  % Coefficients of x1^i x2^j in f(a x1 + b x2) are f_k binom(k, i) a^i b^j
  % with k = i + j and f_k the k-th Taylor coefficient of f at 0.
  D = 6;
  x = tpoly(2, D);
  E = terms(tpoly(ones(1, ntrmsum(2, 0, D)), 2, D));
  i = E(:, 1).';
  j = E(:, 2).';
  k = i + j;
  binomial = factorial(k) ./ (factorial(i) .* factorial(j));
  kk = 0:D;
  cases = {
    'exp',          @(s) exp(s),             1 ./ factorial(kk);
    'log(1 + s)',   @(s) log(1 + s),         [0, (-1) .^ (kk(2:end) + 1) ./ kk(2:end)];
    'sin',          @(s) sin(s),             [0 1 0 -1/6 0 1/120 0];
    'cos',          @(s) cos(s),             [1 0 -1/2 0 1/24 0 -1/720];
    'sqrt(1 + s)',  @(s) sqrt(1 + s),        [1, cumprod((0.5 - (0:D - 1)) ./ (1:D))];
    '1 / (1 - s)',  @(s) 1 ./ (1 - s),       ones(1, D + 1);
    '(1 + s)^-3',   @(s) (1 + s) .^ -3,      (-1) .^ kk .* (kk + 1) .* (kk + 2) / 2;
    'tan',          @(s) tan(s),             [0 1 0 1/3 0 2/15 0];
    'atan',         @(s) atan(s),            [0 1 0 -1/3 0 1/5 0];
    'asin',         @(s) asin(s),            [0 1 0 1/6 0 3/40 0];
    'sinh',         @(s) sinh(s),            [0 1 0 1/6 0 1/120 0];
    'tanh',         @(s) tanh(s),            [0 1 0 -1/3 0 2/15 0];
  };
  for a = [1 -2]
    for b = [0.5 1i]
      s = a * x(1) + b * x(2);
      for c = 1:size(cases, 1)
        expected = cases{c, 3}(k + 1) .* binomial .* a .^ i .* b .^ j;
        expect_equal(coeff(cases{c, 2}(s), E), narrowed(expected), ...
                     sprintf('%s of %g x1 + %s x2', cases{c, 1}, a, num2str(b)), 1e-13);
      end
    end
  end
  % About a non-zero point: log(3 + s) = log 3 + log(1 + s/3); exp(2 + s) = e^2 exp(s).
  y = tpoly(1, 5);
  expect_equal(coeffs(log(3 + y)), [log(3), (-1) .^ (2:6) ./ (1:5) ./ 3 .^ (1:5)], 'log(3 + y)', 1e-15);
  expect_equal(coeffs(exp(2 + y)), exp(2) ./ factorial(0:5), 'exp(2 + y)', 1e-15);
  expect_equal(coeffs(sqrt(4 + y)), 2 * [1, cumprod((0.5 - (0:4)) ./ (1:5))] ./ 4 .^ (0:5), ...
               'sqrt(4 + y)', 1e-15);
  expect_equal(coeffs(sin(pi / 2 + y)), [1 0 -1/2 0 1/24 0], 'sin(pi/2 + y)', 1e-15);
end

function check_identities()
  % Random maps in three variables over two sub-vectors, order 6, real
  % and complex: identities between the functions hold to rounding.
  n = [2; 1];
  D = 6;
  m = ntrmsum(3, 0, D);
  testrng('seed', 11);
  R = (testrng(2, m) - 0.5) .* (1 ./ (1:m));
  R(:, 1) = 0;
  S = fliplr(R);
  S(:, 1) = 0;
  for cplx = [0 1]
    % Complex coefficients beyond the constant part, which stays real and
    % positive where a real power needs it.
    F = tpoly(R + cplx * 0.3i * S, n, D);
    one = ones(2, 1);
    close(coeffs(exp(log(1 + F))), coeffs(1 + F), sprintf('exp(log(1+F)), complex %d', cplx), 1e-13);
    close(coeffs(log(exp(F))), coeffs(F), 'log(exp(F))', 1e-13);
    close(coeffs(sin(F) .^ 2 + cos(F) .^ 2), coeffs(0 * F + one), 'sin^2 + cos^2', 1e-13);
    close(coeffs(sqrt(2 + F) .^ 2), coeffs(2 + F), 'sqrt(2 + F)^2', 1e-13);
    close(coeffs((2 + F) .^ 2.5), coeffs((2 + F) .^ 2 .* sqrt(2 + F)), '(2+F)^2.5', 1e-13);
    close(coeffs((1 + F) .^ -2 .* (1 + F) .^ 2), coeffs(0 * F + one), '(1+F)^-2 (1+F)^2', 1e-13);
    close(coeffs((1 + F) .^ 5), coeffs((1 + F) .* (1 + F) .* (1 + F) .* (1 + F) .* (1 + F)), ...
                 '(1+F)^5', 1e-13);
    close(coeffs(tan(0.3 + F)), coeffs(sin(0.3 + F) ./ cos(0.3 + F)), 'tan = sin/cos', 1e-13);
    close(coeffs(tanh(F)), coeffs(sinh(F) ./ cosh(F)), 'tanh = sinh/cosh', 1e-13);
    close(coeffs(asin(sin(F))), coeffs(F), 'asin(sin(F))', 1e-12);
    close(coeffs(acos(0.2 + F) + asin(0.2 + F)), coeffs(0 * F + pi / 2), 'acos + asin', 1e-13);
    close(coeffs(atan(tan(F))), coeffs(F), 'atan(tan(F))', 1e-12);
    close(coeffs(exp(F) .* exp(-F)), coeffs(0 * F + one), 'exp(F) exp(-F)', 1e-13);
    close(coeffs(cosh(F) .^ 2 - sinh(F) .^ 2), coeffs(0 * F + one), 'cosh^2 - sinh^2', 1e-12);
  end
end

function check_values_near_zero()
  % The order-D series of f(F) at a point of size h differs from f(F(x))
  % by O(h^(D+1)): halving h divides the error by about 2^(D+1).
  n = [1; 1];
  D = 5;
  x = tpoly(n, D);
  F = 0.4 + x(1) - 2 * x(1) .* x(2) + 0.5 * x(2) .^ 3;
  Fv = @(v) 0.4 + v(1) - 2 * v(1) * v(2) + 0.5 * v(2) ^ 3;
  funcs = {@exp, @log, @sqrt, @sin, @cos, @tan, @sinh, @cosh, @tanh, @asin, @acos, @atan, ...
           @(t) t .^ -1.5, @(t) 1 ./ t};
  dir = [0.6; -0.8];
  for k = 1:numel(funcs)
    f = funcs{k};
    G = f(F);
    err = zeros(1, 2);
    for s = 1:2
      v = 0.1 / s * dir;
      err(s) = abs(coeffs(G) * pows(v, n, [0 D]) - f(Fv(v)));
    end
    if ~(err(1) < 1e-3 && err(2) < err(1) / 2 ^ (D - 1) + 1e-14)
      error('test_tpoly_algebra:value', '%s: errors %g, %g near 0', func2str(f), err(1), err(2));
    end
  end
end

function check_arrays_as_numeric()
  % Index, assignment, joining, transposes and reshape act on a tpoly as on
  % the numeric array of its constant parts (with the linear part x1 times
  % the same array, so that rows cannot be confused with constants).
  A = [1 2 3; 4 5 6];
  x = tpoly(1, 1);
  F = A + A .* x;
  cases = {
    @(M) M(2, 3), @(M) M(5), @(M) M(:, 2), @(M) M(end, :), @(M) M(:), @(M) M([2 1], [3 1]), ...
    @(M) M(logical([1 0 1; 0 1 0])), @(M) M(:, end:-1:1), @(M) M.', @(M) M', ...
    @(M) reshape(M, 3, 2), @(M) reshape(M, [], 6), @(M) [M; M(1, :)], @(M) [M, M(:, 1)], ...
    @(M) M([]), @(M) repmat_rows(M)
  };
  for k = 1:numel(cases)
    G = cases{k}(F);
    B = cases{k}(A);
    expect_equal(constant(G), B, sprintf('constant of %s', func2str(cases{k})));
    expect_equal(coeffs(G), [reshape(B.', [], 1), reshape(B.', [], 1)], sprintf('coeffs of %s', func2str(cases{k})));
  end
  assignments = {
    @(M, v) set_index(M, {2, 2}, v), @(M, v) set_index(M, {4}, v), @(M, v) set_index(M, {':', 1}, v), ...
    @(M, v) set_index(M, {3, 4}, v), @(M, v) set_index(M, {1, ':'}, v)
  };
  for k = 1:numel(assignments)
    G = assignments{k}(F, 7 + 7 * x);
    B = assignments{k}(A, 7);
    expect_equal(constant(G), B, sprintf('assignment %d', k));
    expect_equal(linear(G), B(:), sprintf('assignment %d, linear part', k));
  end
  G = F;
  G(:, 2) = [];
  expect_equal(constant(G), A(:, [1 3]), 'deleting a column');
  G = F;
  G(2, :) = [10 20 30];
  expect_equal(coeffs(G), [1 1; 2 2; 3 3; 10 0; 20 0; 30 0], 'a numeric row assigned');
  % Complex entries are conjugated by ' and not by .'
  H = [x + 1i; 2i * x];
  expect_equal(coeffs(H'), [-1i 1; 0 -2i], 'ctranspose conjugates');
  expect_equal(coeffs(H.'), [1i 1; 0 2i], 'transpose does not');
end

function M = repmat_rows(M)
  M = [M; M];
end

function M = set_index(M, subs, v)
  M(subs{:}) = v;
end

function check_products_and_powers()
  % The matrix product against its entry formula sum_k F(i,k) .* G(k,j),
  % numeric matrices on either side against the numeric product, and
  % matrix powers against repeated products.
  x = tpoly([1; 2], 3);
  F = [1 + x(1), x(2) - 2 * x(3); x(1) .* x(3), 3i + x(2) .^ 2; -x(1), 2];
  G = [x(3), 1 - x(1), 2 * x(2); 0.5 + x(1) .* x(2), x(3), -1];
  P = F * G;
  expect_equal(size(P), [3 3], '3x2 times 2x3');
  for i = 1:3
    for j = 1:3
      expected = F(i, 1) .* G(1, j) + F(i, 2) .* G(2, j);
      expect_equal(coeffs(P(i, j)), coeffs(expected), sprintf('(F*G)(%d,%d)', i, j), 1e-15);
    end
  end
  A = [1 -2; 0.5 3i; 4 1];
  expect_equal(constant(A * G), A * constant(G), 'numeric * tpoly, constants');
  expect_equal(linear(A * G(:, 1)), A * linear(G(:, 1)), 'numeric * tpoly, linear part');
  expect_equal(constant(F * A.'), constant(F) * A.', 'tpoly * numeric');
  expect_equal(coeffs((2 * F) / 4), coeffs(F .* 0.5), '2 F / 4');
  M = [1 + x(1), x(2); x(3), 2 - x(1)];
  expect_equal(coeffs(M ^ 3), coeffs(M * M * M), 'M^3', 1e-14);
  expect_equal(coeffs(x(1) ^ 3), coeffs(x(1) .* x(1) .* x(1)), 'x1^3');
  expect_equal(coeffs((x + 2) .^ [2; 3; -1]), coeffs([(x(1) + 2) .^ 2; (x(2) + 2) .^ 3; 1 ./ (x(3) + 2)]), ...
               'an exponent per entry', 1e-15);
  expect_equal(coeffs((1 + x(2)) .^ (2 + x(1))), coeffs(exp((2 + x(1)) .* log(1 + x(2)))), ...
               'tpoly exponent as exp(G log F)', 1e-15);
end

function check_mixing()
  % Orders: the smaller wins in every binary operation and join.
  a = tpoly(2, 4);
  b = tpoly(2, 2);
  ops = {@plus, @minus, @times, @(f, g) f(1) * g(2), @(f, g) [f; g], @(f, g) [f, g], ...
         @(f, g) f ./ (1 + g)};
  for k = 1:numel(ops)
    expect_equal(order(ops{k}(a, b)), 2, sprintf('order of %s', func2str(ops{k})));
    expect_equal(order(ops{k}(b, a)), 2, sprintf('order of %s, swapped', func2str(ops{k})));
  end
  % Real and complex: the imaginary part is never dropped, either way round.
  x = tpoly(1, 2);
  r = 1 + x;
  z = 1i + x;
  cases = {
    r .* z, [1i, 1 + 1i, 1];  z .* r, [1i, 1 + 1i, 1];
    r * z, [1i, 1 + 1i, 1];   z * r, [1i, 1 + 1i, 1];
    r + 1i, [1 + 1i, 1, 0];   1i * r, [1i, 1i, 0];
    [r, z] * [z; r], [2i, 2 + 2i, 2];
    r ./ z, [-1i, 1 - 1i, 1 + 1i];
  };
  for k = 1:size(cases, 1)
    expect_equal(coeffs(cases{k, 1}), cases{k, 2}, sprintf('complex case %d', k), 1e-15);
  end
  F = [r; r];
  F(2) = z;
  expect_equal(coeffs(F), [1 1 0; 1i 1 0], 'complex assigned into real');
  expect_equal(coeffs([r; z]), [1 1 0; 1i 1 0], 'real joined with complex');
  expect_equal(isreal(r .* z), false, 'isreal of a complex product');
  expect_equal(coeffs(exp(1i * x)), [1, 1i, -0.5], 'exp(i x)', 1e-15);
end

function check_printing()
  x = tpoly([1; 1], 3);
  cases = {
    1 + 2 * x(1) - 3 * x(1) .^ 2 .* x(2), {}, '1 + 2*x1 - 3*x1^2*x2';
    -x(2) + x(1) .^ 3, {}, '-x2 + x1^3';
    0 * x(1), {}, '0';
    2.5 - x(1) .* x(2), {'q', 'p'}, '2.5 - q*p';
    (1 + 2i) * x(1) - 1i * x(2) .^ 2, {'u', 'v'}, '(1+2i)*u - 1i*v^2';
    x(1) / 3, {}, '0.333333333333333*x1';
  };
  for k = 1:size(cases, 1)
    if isempty(cases{k, 2})
      s = char(cases{k, 1});
    else
      s = char(cases{k, 1}, cases{k, 2});
    end
    expect_equal(s, cases{k, 3}, sprintf('char case %d', k));
  end
  % One line per entry, in the order of F(:).
  F = [x(1), 2; x(2), 0];
  expect_equal(char(F), char({'x1'; 'x2'; '2'; '0'}), 'char of a 2x2 array');
  % disp: a header, then per entry one line per non-zero term with the
  % coefficient, the degree and the exponents.
  s = evalc('disp(F)');
  lines = strsplit(strtrim(s), char(10));
  expect_equal(strtrim(lines{1}), '2x2 tpoly in 2 variables (sub-vectors [ 1 1 ]), order 3', 'disp header');
  rowsof = @(label) find(strcmp(strtrim(lines), label));
  k = rowsof('(1,1):');
  expect_equal(numel(regexp(lines{k + 2}, '^\s+1\.0+e\+00\s+1\s+1 0$')), 1, 'disp term of x1');
  k = rowsof('(2,2):');
  expect_equal(strtrim(lines{k + 1}), 'all coefficients zero', 'disp of a zero entry');
  expect_equal(numel(rowsof('(1,2):')), 1, 'disp labels every entry');
  s = evalc('x(1) .* (2 - 1i)');
  expect_equal(numel(strfind(s, 'ans =')), 1, 'display names the value');
  expect_equal(numel(regexp(s, '2\.0+e\+00\s+-1\.0+e\+00i\s+1\s+1 0')), 1, 'complex coefficient shown');
end

function check_errors()
  x = tpoly(2, 2);
  y = tpoly([1; 1], 2);
  cases = {
    @() x + y,                      'polytrunc:plus:subvectors';
    @() x .* y,                     'polytrunc:times:subvectors';
    @() x.' * y,                    'polytrunc:mtimes:subvectors';
    @() vertcat(x, y),              'polytrunc:vertcat:subvectors';
    @() x - [1; 2; 3],              'polytrunc:minus:shape';
    @() x .* x.',                   'polytrunc:times:shape';
    @() x * x,                      'polytrunc:mtimes:shape';
    @() x / [1 2],                  'polytrunc:mrdivide:shape';
    @() horzcat(x, tpoly(3, 1)),    'polytrunc:horzcat:subvectors';
    @() vertcat(x, [1 2]),          'polytrunc:vertcat:shape';
    @() x + {1},                    'polytrunc:plus:operand';
    @() x(1.5),                     'polytrunc:subsref:index';
    @() x(3),                       'polytrunc:subsref:index';
    @() x(0),                       'polytrunc:subsref:index';
    @() x(1, 2),                    'polytrunc:subsref:index';
    @() subsref(x, substruct('.', 'c')), 'polytrunc:subsref:index';
    @() log(x),                     'polytrunc:log:zero';
    @() sqrt(x(1)),                 'polytrunc:sqrt:zero';
    @() 1 ./ x,                     'polytrunc:rdivide:zero';
    @() x .^ -1,                    'polytrunc:power:zero';
    @() (x - 1) .^ 0.5,             'polytrunc:power:base';
    @() (x + 1i) .^ 0.5,            'polytrunc:power:base';
    @() x .^ [1 2 3],               'polytrunc:power:exponent';
    @() x .^ 1i,                    'polytrunc:power:exponent';
    @() [x, x] ^ 2.5,               'polytrunc:mpower:exponent';
    @() asin(1 + x),                'polytrunc:asin:branch';
    @() acos(-1 + x),               'polytrunc:acos:branch';
    @() atan(1i + x),               'polytrunc:atan:pole';
    @() truncate(x, 3),             'polytrunc:truncate:order';
    @() truncate(x, 0.5),           'polytrunc:truncate:order';
    @() coeff(x, [1 2]),            'polytrunc:coeff:exponents';
    @() coeff(x, [1 0 0]),          'polytrunc:coeff:exponents';
    @() coeff(x, [-1 0]),           'polytrunc:coeff:exponents';
    @() setcoeff(x, [1 0], [1 2 3]), 'polytrunc:setcoeff:values';
    @() char(x, {'a'}),             'polytrunc:char:names';
    @() reshape(x, 3, 1),           'polytrunc:reshape:shape';
    @() tpoly(zeros(2, 5), 2, 1),   'polytrunc:tpoly:coeffs';
    @() tpoly(zeros(2, 3), 2, 1, [1 1]), 'polytrunc:tpoly:coeffs';
    @() tpoly('ab', 2, 1),          'polytrunc:tpoly:coeffs';
    @() tpoly(zeros(1, 3), 2, 1, [1 -1]), 'polytrunc:tpoly:shape';
    @() tpoly(2, 51),               'polytrunc:tpoly:order';
    @() tpoly(2, -1),               'polytrunc:tpoly:order';
    @() tpoly([2; 0.5], 1),         'polytrunc:tpoly:subvectors';
    @() tpoly(ones(51, 1), 1),      'polytrunc:tpoly:subvectors';
    @() tpoly(1, 2, 3, 4, 5),       'polytrunc:tpoly:nargin';
  };
  for k = 1:size(cases, 1)
    try
      cases{k, 1}();
      got = '';
    catch err
      got = err.identifier;
      if isempty(strtrim(err.message)) || numel(strfind(err.message, char(10))) > 1
        error('test_tpoly_algebra:message', 'case %d: message %s', k, err.message);
      end
    end
    if ~strcmp(got, cases{k, 2})
      error('test_tpoly_algebra:identifier', 'case %d (%s): identifier ''%s'', expected %s', k, ...
            func2str(cases{k, 1}), got, cases{k, 2});
    end
  end
end

function close(actual, expected, label, tol)
  % Equal sizes and values within tol; a complex result whose imaginary
  % parts are rounding matches a real expectation.
  if ~isequal(size(actual), size(expected)) || max(abs(actual(:) - expected(:))) > tol
    error('test_tpoly_algebra:value', '%s: differs by %g', label, max(abs(actual(:) - expected(:))));
  end
end
