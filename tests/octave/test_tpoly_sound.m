function test_tpoly_sound()
  % The tpoly type never answers silently wrong: monomial counts beyond 32
  % bits refused before any allocation, constant parts that overflow give
  % Inf where the mathematics does (or an error), never NaN, maps without
  % variables behave as maps of constants, arrays of tpoly values join only
  % through the class, and every wrong operand or argument gets one error
  % named after the function called. The checks that could hang before the
  % exponent checks come last.
  check_column_counts();
  check_overflow();
  check_no_variables();
  check_joining();
  check_operands();
  check_pairing();
  check_non_finite_exponents();
end

function check_column_counts()
  % ntrmsum(N, 0, D) = binom(N + D, D) columns; beyond 2^31 - 1 the
  % message names the count (exact below 2^53, else a bound) and the limit.
  limit = '2147483647';
  cases = {
    @() tpoly(100, 8),              sprintf('%.0f', nchoosek(108, 8));
    @() tpoly(20, 20),              sprintf('%.0f', nchoosek(40, 20));
    @() tpoly(10, 34),              sprintf('%.0f', nchoosek(44, 34));
    @() tpoly([4; 6], 34),          sprintf('%.0f', nchoosek(44, 34));
    @() tpoly(zeros(1, 5), 100, 8), sprintf('%.0f', nchoosek(108, 8));
    @() tpoly(zeros(2, 5), 100, 8, [1 2]), sprintf('%.0f', nchoosek(108, 8));
    @() tpoly(100, 50),             sprintf('> %.1e', 2^53);
  };
  for k = 1:size(cases, 1)
    msg = check_error(cases{k, 1}, 'polytrunc:tpoly:size');
    if isempty(strfind(msg, cases{k, 2})) || isempty(strfind(msg, limit))
      error('test_tpoly_sound:message', 'count case %d: "%s" does not name %s and %s', k, ...
            msg, cases{k, 2}, limit);
    end
  end
  % A count within the limit whose identity map (100 rows of binom(106, 6)
  % doubles, 1.3e12 bytes) no machine holds: refused at once.
  check_error(@() tpoly(100, 6), 'polytrunc:tpoly:memory');
  % Just below: binom(33, 3) = 5456 columns for 30 variables at order 3.
  x = tpoly(30, 3);
  check_equal(size(coeffs(x)), [30 nchoosek(33, 3)], 'columns of tpoly(30, 3)');
end

function check_overflow()
  % Taylor coefficients f^(k)(a) / k! about a constant part a where f(a)
  % overflows, in two variables at order 4. Exponent rows: 1, x1, ..., x1^4,
  % x2, x1*x2, x2^2. exp(t - t^2/2) = sum He_k(1) t^k / k! with He_k(1) =
  % 1, 1, 0, -2, -2; tanh and tan have derivatives sech(1000)^2 = 0 in
  % doubles at 1000 and 1000i.
  x = tpoly(2, 4);
  x0 = tpoly(2, 0);
  E = [0 0; 1 0; 2 0; 3 0; 4 0; 0 1; 1 1; 0 2];
  z = zeros(1, 3);
  cases = {
    'exp(1000 + x1)',            exp(1000 + x(1)),               [Inf Inf Inf Inf Inf z];
    'exp(1000 - x1)',            exp(1000 - x(1)),               [Inf -Inf Inf -Inf Inf z];
    'exp(1000 + x1 - x1^2/2)',   exp(1000 + x(1) - x(1)^2 / 2),  [Inf Inf 0 -Inf -Inf z];
    'sinh(1000 + x1)',           sinh(1000 + x(1)),              [Inf Inf Inf Inf Inf z];
    'sinh(-1000 + x1)',          sinh(-1000 + x(1)),             [-Inf Inf -Inf Inf -Inf z];
    'cosh(-1000 + x1)',          cosh(-1000 + x(1)),             [Inf -Inf Inf -Inf Inf z];
    'tanh(1000 + x1)',           tanh(1000 + x(1)),              [1 0 0 0 0 z];
    'tanh(-1000 + x1 + x2)',     tanh(-1000 + x(1) + x(2)),      [-1 0 0 0 0 z];
    'tan(1000i + x1)',           tan(1000i + x(1)),              [1i 0 0 0 0 z];
    'sin(1000i + x1)',           sin(1000i + x(1)),              ...
                                 complex([0 Inf 0 -Inf 0 z], [Inf 0 -Inf 0 Inf z]);
    'cos(1000i + x1)',           cos(1000i + x(1)),              ...
                                 complex([Inf 0 -Inf 0 Inf z], [0 -Inf 0 Inf 0 z]);
    '(1e300 + x1)^5',            (1e300 + x(1)) .^ 5,            [Inf Inf Inf Inf 5e300 z];
    'exp(1000) at order 0',      exp(1000 + x0(1)),              Inf;
    'sqrt(Inf + x1)',            sqrt(Inf + x(1)),               [Inf 0 0 0 0 z];
    'tanh(Inf + x2)',            tanh(Inf + x(2)),               [1 0 0 0 0 z];
    '1 / (1e-200 + x1)',         1 ./ (1e-200 + x(1)),           [1e200 -Inf Inf -Inf Inf z];
  };
  for k = 1:size(cases, 1)
    F = cases{k, 2};
    C = coeffs(F);
    if any(isnan(C(:)))
      error('test_tpoly_sound:nan', '%s: NaN among the coefficients', cases{k, 1});
    end
    expected = cases{k, 3};
    got = coeff(F, E(1:numel(expected), 1:nvars(F)));
    if ~isequal(real(got), real(expected)) || ~isequal(imag(got), imag(expected))
      error('test_tpoly_sound:value', '%s: got %s, expected %s', cases{k, 1}, ...
            mat2str(got), mat2str(expected));
    end
  end
  % Terms of opposite infinite signs on one monomial have no double value:
  % (1e300 + x1 - x1^2)^10 has -10e2700 + 45e2400 at x1^2.
  check_error(@() (1e300 + x(1) - x(1)^2) .^ 10, 'polytrunc:power:overflow');
  % x2 / (1e-200 + x1) pairs the Inf coefficients of the inverse with the
  % zeros of x2.
  check_error(@() x(2) ./ (1e-200 + x(1)), 'polytrunc:rdivide:overflow');
end

function check_no_variables()
  % Over the sub-vectors [], 0 and [0; 0] a tpoly is an array of numbers:
  % each operation agrees with the same operation on the numeric array.
  A = [1 2; 3 4];
  subs = {[], 0, [0; 0]};
  for s = 1:numel(subs)
    n = subs{s};
    F = tpoly(reshape(A.', [], 1), n, 3, [2 2]);
    label = sprintf('sub-vectors %s', mat2str(n));
    cases = {
      'F * F',        F * F,            A * A;
      'F ^ 3',        F ^ 3,            A ^ 3;
      'F .* F',       F .* F,           A .* A;
      'F ./ F',       F ./ F,           A ./ A;
      'F .^ 0.5',     F .^ 0.5,         sqrt(A);
      'F + F.''',     F + F.',          A + A.';
      'exp(F)',       exp(F),           exp(A);
      'atan(F)',      atan(F),          atan(A);
      '[F, 1 + F]',   [F, 1 + F],       [A, 1 + A];
      'F(:, 2)',      F(:, 2),          A(:, 2);
      'F * [1; 2]',   F * [1; 2],       A * [1; 2];
    };
    for k = 1:size(cases, 1)
      check_equal(constant(cases{k, 2}), cases{k, 3}, [label ': ' cases{k, 1}], 1e-14);
    end
    none = zeros(1, 0);
    check_equal(coeff(F, none), A(:), [label ': coeff'], 0);
    check_equal(coeff(F, [none; none]), [A(:), A(:)], [label ': coeff, two rows'], 0);
    G = setcoeff(F, none, [5; 6; 7; 8]);
    check_equal(constant(G), [5 7; 6 8], [label ': setcoeff'], 0);
    [Et, V] = terms(F);
    check_equal(size(Et), [1 0], [label ': terms exponents'], 0);
    check_equal(V, A(:), [label ': terms values'], 0);
    check_equal(size(linear(F)), [4 0], [label ': linear'], 0);
  end
end

function check_joining()
  % cat, repmat, resize and arrayfun give tpoly arrays of the class, whose
  % entries are those of the operands; every later operation works on them.
  x = tpoly(2, 2);
  X = cat(1, x, x);
  check_equal(size(X), [4 1], 'cat(1, x, x) size', 0);
  check_equal(coeffs(X + 1), coeffs([x; x] + 1), 'cat(1, x, x) + 1', 0);
  check_equal(coeffs(cat(2, x, [1; 2])), coeffs([x, [1; 2]]), 'cat(2, x, [1; 2])', 0);
  check_equal(coeffs(cat(1, x(1), 3, x(2))), coeffs([x(1); 3; x(2)]), 'cat of three', 0);
  R = repmat(x.', 2, 2);
  check_equal(size(R), [2 4], 'repmat size', 0);
  check_equal(coeffs(R(2, 3)), coeffs(x(1)), 'repmat entry (2, 3)', 0);
  check_equal(coeffs(R * ones(4, 1)), coeffs(2 * [x(1) + x(2); x(1) + x(2)]), 'repmat product', 0);
  P = resize(x, 3, 2);
  check_equal(size(P), [3 2], 'resize size', 0);
  check_equal(coeffs(P(1:2, 1)), coeffs(x), 'resize keeps the entries', 0);
  check_equal(coeffs(P(3, 2)), zeros(1, 6), 'resize pads with zeros', 0);
  C = num2cell([x, 2 * x]);
  check_equal(size(C), [2 2], 'num2cell size', 0);
  check_equal(coeffs(C{2, 2}), coeffs(2 * x(2)), 'num2cell entry (2, 2)', 0);
  F = [x, 1 + 2 * x];
  check_equal(arrayfun(@(f) constant(f), F), [0 1; 0 1], 'arrayfun entry by entry', 0);
  S = arrayfun(@(f) f .^ 2, F);
  check_equal(coeffs(S), coeffs(F .^ 2), 'arrayfun with tpoly results', 0);
  G = x;
  G(4) = x(1);
  check_equal(coeffs(G), coeffs([x; 0; x(1)]), 'growing by assignment', 0);
  % Each of them is one object of the class (no Octave array of objects).
  values = {X, R, P, G, S, cat(2, x, [1; 2])};
  for k = 1:numel(values)
    check_equal(builtin('size', values{k}), [1 1], sprintf('one object, case %d', k), 0);
  end
  cases = {
    @() cat(3, x, x),               'polytrunc:cat:dim';
    @() cat(1.5, x, x),             'polytrunc:cat:dim';
    @() cat(2, x, 1),               'polytrunc:cat:shape';
    @() cat(1, x, tpoly([1; 1], 2)), 'polytrunc:cat:subvectors';
    @() cat(1, x, {1}),             'polytrunc:cat:operand';
    @() repmat(x, 1, 1, 2),         'polytrunc:repmat:shape';
    @() repmat(x, NaN),             'polytrunc:repmat:shape';
    @() repmat(x, 2, -1),           'polytrunc:repmat:shape';
    @() resize(x, [1 2 3]),         'polytrunc:resize:shape';
  };
  check_errors(cases);
end

function check_operands()
  % One error per misuse, named after the function called; characters are
  % not numbers, logical values are.
  x = tpoly(2, 2);
  A = vertcat(x.', [1 2]);
  cases = {
    @() x ./ {1},                   'polytrunc:rdivide:operand';
    @() x ./ struct(),              'polytrunc:rdivide:operand';
    @() x ./ @sin,                  'polytrunc:rdivide:operand';
    @() x ./ 'a',                   'polytrunc:rdivide:operand';
    @() {1} ./ x(1),                'polytrunc:rdivide:operand';
    @() x .* 'a',                   'polytrunc:times:operand';
    @() x + 'a',                    'polytrunc:plus:operand';
    @() x - {1},                    'polytrunc:minus:operand';
    @() x * 'a',                    'polytrunc:mtimes:operand';
    @() 'a' * x,                    'polytrunc:mtimes:operand';
    @() horzcat(x, 'a'),            'polytrunc:horzcat:operand';
    @() x .^ sparse(2),             'polytrunc:power:exponent';
    @() x .^ [1; Inf],              'polytrunc:power:exponent';
    @() tpoly(ones(2, 10), 2, 3, [2 1i]), 'polytrunc:tpoly:shape';
    @() tpoly(ones(2, 10), 2, 3, [Inf 0]), 'polytrunc:tpoly:shape';
    @() tpoly(ones(2, 10), 2, 3, [NaN 1]), 'polytrunc:tpoly:shape';
    @() tpoly(ones(2, 10), 2, NaN), 'polytrunc:tpoly:order';
    @() coeff(x, [Inf 0]),          'polytrunc:coeff:exponents';
    @() coeff(x, [NaN 0]),          'polytrunc:coeff:exponents';
    @() setcoeff(x, [1 1i], 1),     'polytrunc:setcoeff:exponents';
    @() size(x, Inf),               'polytrunc:size:dim';
    @() size(x, 1i),                'polytrunc:size:dim';
    @() truncate(x, NaN),           'polytrunc:truncate:order';
    @() reshape(x, NaN, 1),         'polytrunc:reshape:shape';
  };
  check_errors(cases);
  try
    A(1) = sparse(1);
    got = '';
    msg = '';
  catch err
    got = err.identifier;
    msg = err.message;
  end
  if ~strcmp(got, 'polytrunc:subsasgn:operand') || isempty(strfind(msg, 'sparse'))
    error('test_tpoly_sound:identifier', 'A(1) = sparse(1): [%s] %s', got, msg);
  end
  % Logical operands are the numbers 0 and 1.
  check_equal(coeffs(x ./ true), coeffs(x), 'x ./ true', 0);
  check_equal(coeffs(x .* [true; false]), coeffs([x(1); 0]), 'x .* logical', 0);
end

function check_pairing()
  % Operands pair up only where variables, sub-vectors and order agree,
  % whatever the number of monomials: 2 variables at order 3, 3 at order
  % 2, 1 at order 9 and the sub-vectors [1; 1] at order 3 all have 10.
  % A lower order cuts the other operand; one entry spreads over the
  % other's; six sub-vectors behave as one. Values of polynomials whose
  % exact results lie within the order are compared at a point.
  x = tpoly(2, 3);
  others = {tpoly(3, 2), tpoly(1, 9), tpoly([1; 1], 3)};
  ops = {@plus, @minus, @times, @mtimes};
  for j = 1:numel(others)
    y = others{j};
    for k = 1:numel(ops)
      op = ops{k};
      check_error(@() op(x(1), y(1)), ['polytrunc:' func2str(op) ':subvectors']);
    end
  end
  P = [0.3; -0.7];
  a = 0.5 + x(1) - 0.25 * x(2) .* x(1);
  b = 0.25 - x(2) + 0.5 * x(1);
  L = [x(1) + 0.5 * x(2); 0.2 - x(2)];
  A = [a, b; 1 + b, a .* b];
  va = evaluate(a, P);
  vb = evaluate(b, P);
  vL = evaluate(L, P);
  va2 = evaluate(a, vL);
  vb2 = evaluate(b, vL);
  vA = [va, vb; 1 + vb, va * vb];
  cases = {
    'a + b',                 a + b,                    va + vb,             3;
    'a - b',                 a - b,                    va - vb,             3;
    'a .* b',                a .* b,                   va * vb,             3;
    'a * b',                 a * b,                    va * vb,             3;
    'a .* b (a complex)',    (1i * a) .* b,            1i * va * vb,        3;
    '[a; b] + a',            [a; b] + a,               [2 * va; vb + va],   3;
    'a - [a, b]',            a - [a, b],               [0, va - vb],        3;
    '[a; b] .* [b; a]',      [a; b] .* [b; a],         [va * vb; va * vb],  3;
    '[a, b] .* b',           [a, b] .* b,              [va * vb, vb * vb],  3;
    'A + A',                 A + A,                    2 * vA,              3;
    'A(2), A(3)',            [A(2); A(3)],             [1 + vb; vb],        3;
    'x(2, 1)',               x(2, 1),                  P(2),                3;
    'truncate(a, 2) + b',    truncate(a, 2) + b,       va + vb,             2;
    'b .* truncate(b, 2)',   b .* truncate(b, 2),      vb * vb,             2;
    'compose([a; b], L)',    compose([a; b], L),       [va2; vb2],          3;
    'compose, order 2',      compose([a; b], truncate(L, 2)) + truncate(b, 2), ...
                             [va2; vb2] + vb,          2;
    'compose, L complex',    compose([a; b], 1i * L),  [evaluate(a, 1i * vL); evaluate(b, 1i * vL)], 3;
  };
  for k = 1:size(cases, 1)
    [label, F, expected, d] = cases{k, :};
    if order(F) ~= d
      error('test_tpoly_sound:order', '%s: order %d, expected %d', label, order(F), d);
    end
    value = evaluate(F, P);
    check_equal(reshape(value, size(F)), expected, label, 1e-14);
  end
  % An inner map over other variables: the result is over them, at the
  % smaller order.
  y = others{1};
  Q = [0.1; 0.2; -0.4];
  H = compose([b; a], [y(1); y(2) + y(3)]);
  check_equal([order(H); evaluate(H, Q)], [2; evaluate([b; truncate(a, 2)], [Q(1); Q(2) + Q(3)])], ...
              'compose over other variables', 1e-15);
  u = tpoly(ones(6, 1), 2);
  Q = [0.1; 0.2; 0.3; 0.4; 0.5; 0.6];
  check_equal(evaluate(u(1) .* u(2) + u(3) - u(6) * u(5), Q), 0.02 + 0.3 - 0.3, ...
              'six sub-vectors', 1e-15);
  check_error(@() [a; b] + [a, b], 'polytrunc:plus:shape');
  check_error(@() [a; b] .* [a, b], 'polytrunc:times:shape');
  check_error(@() x{1}, 'polytrunc:subsref:index');
  check_error(@() x(3), 'polytrunc:subsref:index');
end

function check_non_finite_exponents()
  % A non-finite exponent has no truncated power: refused at once.
  x = tpoly(2, 3);
  A = [x.'; 1, x(1)];
  cases = {
    @() x .^ Inf,                   'polytrunc:power:exponent';
    @() x(1) ^ Inf,                 'polytrunc:power:exponent';
    @() x .^ -Inf,                  'polytrunc:power:exponent';
    @() x .^ NaN,                   'polytrunc:power:exponent';
    @() A ^ Inf,                    'polytrunc:mpower:exponent';
    @() A ^ NaN,                    'polytrunc:mpower:exponent';
  };
  check_errors(cases);
end

function check_errors(cases)
  for k = 1:size(cases, 1)
    check_error(cases{k, 1}, cases{k, 2});
  end
end

function msg = check_error(f, id)
  % f() must fail with the identifier id and a one-line message.
  try
    f();
    got = '';
    msg = '';
  catch err
    got = err.identifier;
    msg = err.message;
  end
  if ~strcmp(got, id)
    error('test_tpoly_sound:identifier', '%s: identifier ''%s'' (%s), expected %s', ...
          func2str(f), got, msg, id);
  end
  if any(msg == 10)
    error('test_tpoly_sound:message', '%s: a message of several lines: %s', func2str(f), msg);
  end
end

function check_equal(actual, expected, label, tol)
  if nargin < 4
    tol = 0;
  end
  if ~isequal(size(actual), size(expected)) || ...
     any(abs(actual(:) - expected(:)) > tol * max(1, abs(expected(:))))
    error('test_tpoly_sound:value', '%s: got %s, expected %s', label, mat2str(actual), ...
          mat2str(expected));
  end
end
