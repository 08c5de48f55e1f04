function test_tpolymul()
  % tpolymul: worked examples, random products against a product formed
  % from exponent vectors (real, complex and mixed, a 1-row operand against
  % many rows, several sub-vectors with empty ones, D = 0, no variables),
  % the same results after clear tpolymul, and the messages; then the
  % elementary functions of tpolymul(f, n, D, name).
  expect_equal(tpolymul([1 1 0], [1 -1 0], 1, 2), [1 0 -1], '(1 + x)(1 - x)');
  expect_equal(tpolymul([0 1 0 0 0 0 0 0 0 0], [0 0 0 1 0 0 0 0 0 0], [2; 1], 2), ...
               [0 0 0 0 0 0 0 1 0 0], 'x1 * x3 over x1 x2 | x3');
  expect_equal(tpolymul([1 1 0], [0 1 0; 2 0 0], 1, 2), [0 1 1; 2 2 0], 'one f, two g');
  expect_equal(tpolymul([1 2i 0], [3 -1 0], 1, 2), [3, -1+6i, -2i], '(1 + 2i x)(3 - x)');
  expect_equal(tpolymul(3, 5, zeros(0, 1), 4), 15, 'no variables');
  expect_equal(size(tpolymul(zeros(0, 3), [1 1 0], 1, 2)), [0 3], 'no rows');

  testrng('seed', 14);
  % lengths, D, rows of f, rows of g, f complex, g complex
  cases = {
    6, 3, 1, 1, false, false;
    6, 4, 3, 3, true, true;
    [2; 1], 4, 3, 1, false, true;
    [2; 1], 4, 1, 3, true, false;
    [3; 0; 2], 3, 2, 2, true, false;
    [0; 2; 0; 1; 0], 4, 2, 1, true, true;
    [1; 1; 1], 3, 2, 2, false, false;
    1, 10, 2, 2, true, true;
    4, 0, 3, 3, true, false;
    [2; 2], 1, 1, 1, false, true;
  };
  for k = 1:size(cases, 1)
    [n, D, fr, gr, fc, gc] = cases{k, :};
    M = ntrmsum(sum(n), [0 D]);
    f = whole_numbers(fr, M, fc);
    g = whole_numbers(gr, M, gc);
    label = sprintf('case %d', k);
    h = tpolymul(f, g, n, D);
    expect_equal(narrowed(h), narrowed(slow_tpolymul(f, g, n, D)), label);
    clear tpolymul;
    expect_equal(tpolymul(f, g, n, D), h, [label ', after clear tpolymul']);
  end

  in = 'ERROR: In tpolymul(f,g,n,D), ';
  ok = {[1 1 0], [1 -1 0], 1, 2};
  cases = {
    {1, 'abc'}, 'ERROR: Arguments of tpolymul must be numeric.';
    {2, int32([1 1 0])}, 'ERROR: Arguments of tpolymul must be double.';
    {3, 1i}, 'ERROR: Arguments of tpolymul must be real.';
    {3, [1 0]}, [in 'n must be a column vector.'];
    {3, -1}, [in 'elements of n must be >= 0.'];
    {3, 1.5}, [in 'elements of n must be whole numbers.'];
    {3, [60; 41]}, [in 'n has more than 100 variables.'];
    {4, [0 2]}, [in 'D must be a scalar.'];
    {4, 51}, [in 'D must be a whole number from 0 to 50.'];
    {1, [1 1]}, [in 'f must have 3 columns, not 2.'];
    {2, ones(1, 4)}, [in 'g must have 3 columns, not 4.'];
    {1, ones(2, 3), 2, ones(3, 3)}, ...
      [in 'f and g must have the same number of rows, or one of them 1 row.'];
  };
  for k = 1:size(cases, 1)
    args = ok;
    change = cases{k, 1};
    for c = 1:2:numel(change)
      args{change{c}} = change{c + 1};
    end
    expect_error(@() tpolymul(args{:}), cases{k, 2});
  end
  expect_error(@() tpolymul(ok{1:3}), 'ERROR: tpolymul requires 4 inputs.');
  expect_error(@() call_outputs(2, @tpolymul, ok{:}), 'ERROR: tpolymul has only 1 output.');
  check_series();
end

function check_series()
  % tpolymul(f, n, D, name): at points t v near 0 the series of fn(F)
  % differs from fn of the value of F by O(t^(D+1)) (halving t divides the
  % error by about 2^(D+1)), real and complex rows, two sub-vectors; []
  % where the class's own code takes the case; the messages.
  names = {'exp', 'log', 'sqrt', 'sin', 'cos', 'tan', 'sinh', 'cosh', 'tanh', 'asin', 'acos', ...
           'atan'};
  n = [2; 1];
  D = 4;
  E = reduced_exponents(n, 0, D);
  testrng('seed', 7);
  f = 0.25 * (testrandn(2, size(E, 1)) + 1i * testrandn(2, size(E, 1)) .* [0; 1]);
  f(:, 1) = [0.4; 0.3 - 0.2i];
  v = [0.8; -0.5; 0.6];
  for k = 1:numel(names)
    fn = str2func(names{k});
    h = tpolymul(f, n, D, names{k});
    expect_equal(size(h), size(f), [names{k} ': size']);
    err = zeros(1, 2);
    for s = 1:2
      m = monomial_values(E, 0.1 / s * v);
      err(s) = max(abs(h * m - fn(f * m)));
    end
    if ~(err(1) < 1e-3 && err(2) < err(1) * 2 ^ -(D - 0.5))
      error('test_tpolymul:series', '%s: errors %g at t = 0.1 and %g at 0.05', names{k}, err);
    end
    expect_near(h(:, 1), fn(f(:, 1)), [names{k} ': constant parts'], -1e-15);
  end
  % [] where a coefficient or the result is beyond doubles, NaN, a pole or
  % branch point, or where the real function turns complex.
  left = {
    'log', [0 1 0];
    'sqrt', 0;
    'asin', 1;
    'atan', [1i 1 0];
    'log', [-1 1 0];
    'acos', [-3 1 0];
    'log', [complex(-2, 0) 1 0];
    'exp', [1000 1 0];
    'tanh', [-1000 1 0];
    'sin', [NaN 1 0];
  };
  for k = 1:size(left, 1)
    g = left{k, 2};
    expect_equal(tpolymul(g, 1, numel(g) - 1, left{k, 1}), [], sprintf('%s, case %d', left{k, 1}, k));
  end
  expect_equal(size(tpolymul(zeros(0, 3), 1, 2, 'cos')), [0 3], 'no rows');
  in = 'ERROR: In tpolymul(f,n,D,name), ';
  cases = {
    {[1 1 0], 1, 2, 'sec'}, ...
      [in 'name must be one of exp, log, sqrt, sin, cos, tan, sinh, cosh, tanh, asin, acos, atan.'];
    {[1 1 0], 1, 2, ['si'; 'in']}, ...
      [in 'name must be one of exp, log, sqrt, sin, cos, tan, sinh, cosh, tanh, asin, acos, atan.'];
    {[1 1], 1, 2, 'sin'}, [in 'f must have 3 columns, not 2.'];
    {[1 1 0], [1 0], 2, 'sin'}, [in 'n must be a column vector.'];
    {[1 1 0], 1, 51, 'sin'}, [in 'D must be a whole number from 0 to 50.'];
    {[1 1 0], 1i, 2, 'sin'}, 'ERROR: Arguments of tpolymul must be real.';
  };
  for k = 1:size(cases, 1)
    expect_error(@() tpolymul(cases{k, 1}{:}), cases{k, 2});
  end
end

function x = whole_numbers(r, c, complex)
  x = testrandi([-3 3], r, c);
  if complex
    x = x + 1i * testrandi([-3 3], r, c);
  end
end

function h = slow_tpolymul(f, g, n, D)
  % Every pair of columns whose monomials multiply to degree D or less adds
  % the product of their coefficients, row by row, at the product's column.
  E = reduced_exponents(n, 0, D);
  K = max(size(f, 1), size(g, 1));
  f = repmat(f, K / size(f, 1), 1);
  g = repmat(g, K / size(g, 1), 1);
  h = zeros(K, size(E, 1));
  for a = 1:size(E, 1)
    for b = 1:size(E, 1)
      e = E(a, :) + E(b, :);
      if sum(e) <= D
        [~, col] = ismember(e, E, 'rows');
        h(:, col) = h(:, col) + f(:, a) .* g(:, b);
      end
    end
  end
end
