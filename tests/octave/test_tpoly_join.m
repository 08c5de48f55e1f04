function test_tpoly_join()
  % Joining tpoly arrays ([A; B], [A, B], cat) and assigning entries act on
  % every coefficient as cat and indexed assignment act on numeric arrays:
  % coefficient j of the result, as a p-by-q array, is the numeric join (or
  % assignment) of coefficient j of the operands, numbers counting as
  % constants. Shapes of every kind: single entries, columns, rows,
  % matrices, empty arrays, numbers mixed in, orders that differ.
  testrng('seed', 19);
  check_joins();
  check_assignments();
  check_misuse();
end

function check_joins()
  n = [1; 1];
  D = 2;
  a = random_tpoly(n, D, [1 1]);
  b = random_tpoly(n, D, [1 1]);
  c = random_tpoly(n, D, [1 1]) + 1i * random_tpoly(n, D, [1 1]);
  A = random_tpoly(n, D, [2 3]);
  B = random_tpoly(n, D, [1 3]);
  C = random_tpoly(n, D, [2 1]);
  R = random_tpoly(n, D, [1 2]);
  E = tpoly(zeros(0, 6), n, D, [0 3]);
  E2 = tpoly(zeros(0, 6), n, D, [0 2]);
  L = random_tpoly(n, 1, [1 1]);
  H = random_tpoly(n, 3, [1 1]);
  Z = random_tpoly(n, 0, [1 1]);
  M = [1 2; 3 4];
  cases = {
    'a; b',        @(u) vertcat(u{:}),   {a, b};
    'a; b; c; a',  @(u) vertcat(u{:}),   {a, b, c, a};
    'A; B',        @(u) vertcat(u{:}),   {A, B};
    'A; B; A',     @(u) vertcat(u{:}),   {A, B, A};
    '7; a; c',     @(u) vertcat(u{:}),   {7, a, c};
    'A; [1 2 3]',  @(u) vertcat(u{:}),   {A, [1 2 3]};
    'E; A',        @(u) vertcat(u{:}),   {E, A};
    'E; E',        @(u) vertcat(u{:}),   {E, E};
    '[]; a',       @(u) vertcat(u{:}),   {[], a};
    'a; L',        @(u) vertcat(u{:}),   {a, L};
    'a, b',        @(u) horzcat(u{:}),   {a, b};
    'a, b, c',     @(u) horzcat(u{:}),   {a, b, c};
    'R, a, R',     @(u) horzcat(u{:}),   {R, a, R};
    'C, A',        @(u) horzcat(u{:}),   {C, A};
    'C, M, C',     @(u) horzcat(u{:}),   {C, M, C};
    'A, C, A',     @(u) horzcat(u{:}),   {A, C, A};
    'E, E2',       @(u) horzcat(u{:}),   {E, E2};
    '5, c',        @(u) horzcat(u{:}),   {5, c};
    'c, L',        @(u) horzcat(u{:}),   {c, L};
    'H, L, a, 5',  @(u) horzcat(u{:}),   {H, L, a, 5};
    'H; a; Z; 5',  @(u) vertcat(u{:}),   {H, a, Z, 5};
    'cat 1',       @(u) cat(1, u{:}),    {A, B, 2 * B};
    'cat 2',       @(u) cat(2, u{:}),    {C, M, A};
    'cat 2 rows',  @(u) cat(2, u{:}),    {R, b, a};
  };
  for k = 1:size(cases, 1)
    ops = cases{k, 3};
    J = cases{k, 2}(ops);
    d = min_order(ops);
    expect_equal(order(J), d, sprintf('order of [%s]', cases{k, 1}));
    m = ntrmsum(2, 0, d);
    for j = 1:m
      arrays = cellfun(@(v) coefficient_array(v, j), ops, 'UniformOutput', false);
      expected = cases{k, 2}(arrays);
      expect_equal(coefficient_array(J, j), expected, sprintf('coefficient %d of [%s]', j, ...
                   cases{k, 1}));
    end
    expect_equal(size(J), size(cases{k, 2}(cellfun(@(v) coefficient_array(v, 1), ops, ...
                 'UniformOutput', false))), sprintf('size of [%s]', cases{k, 1}));
  end
end

function check_assignments()
  % Every single entry of a 2x3 array by linear index and by (i, j), and
  % the forms that grow the array, take a mask or a third subscript,
  % against the numeric assignment of each coefficient.
  n = [1; 1];
  D = 2;
  F = random_tpoly(n, D, [2 3]);
  G = random_tpoly(n, D, [1 1]) + 1i * random_tpoly(n, D, [1 1]);
  H = random_tpoly(n, 1, [1 1]);
  subs = {};
  for k = 1:6
    subs{end + 1} = {k};
  end
  for i = 1:2
    for j = 1:3
      subs{end + 1} = {i, j};
    end
  end
  subs = [subs, {{3, 4}, {2, 5}, {logical([0 1 0 0 0 1])}, {logical([0 0 1])}, {2, 3, 1}, ...
                 {':', 2}, {2, ':'}}];
  for v = {G, H}
    V = v{1};
    for k = 1:numel(subs)
      s = subs{k};
      T = F;
      T(s{:}) = V;
      d = min(order(F), order(V));
      expect_equal(order(T), d, sprintf('order after assignment %d', k));
      for j = 1:ntrmsum(2, 0, d)
        expected = coefficient_array(F, j);
        expected(s{:}) = coefficient_array(V, j);
        expect_equal(coefficient_array(T, j), expected, sprintf('coefficient %d, assignment %d', ...
                     j, k));
      end
    end
  end
  % A column vector: entry k is row k of the coefficients.
  x = tpoly(n, D);
  x(2) = G;
  expect_equal(coeffs(x), [0 1 0 0 0 0; coeffs(G)], 'x(2) = G');
end

function check_misuse()
  % The cases next to the common ones keep the general path's errors.
  x = tpoly([1; 1], 2);
  y = tpoly(2, 2);
  s = struct('c', coeffs(x(1)), 'n', [1; 1], 'd', 2, 'sz', [1 1]);
  cases = {
    @() vertcat(x(1), y(1)),        'polytrunc:vertcat:subvectors';
    @() horzcat(x(1), y(1)),        'polytrunc:horzcat:subvectors';
    @() vertcat(x(1), x(2), y(1)),  'polytrunc:vertcat:subvectors';
    @() vertcat(x(1), s),           'polytrunc:vertcat:operand';
    @() horzcat(x(1), s),           'polytrunc:horzcat:operand';
    @() vertcat(x, x.'),            'polytrunc:vertcat:shape';
    @() horzcat(x, x(1)),           'polytrunc:horzcat:shape';
    @() cat(2, x, x, x.'),          'polytrunc:cat:shape';
    @() assign(x, {0}, x(1)),       'polytrunc:subsasgn:index';
    @() assign(x, {1.5}, x(1)),     'polytrunc:subsasgn:index';
    @() assign(x, {NaN}, x(1)),     'polytrunc:subsasgn:index';
    @() assign(x, {1, 0}, x(1)),    'polytrunc:subsasgn:index';
    @() assign([x, x], {5}, x(1)),  'polytrunc:subsasgn:index';
    @() assign(x, {1i}, x(1)),      'polytrunc:subsasgn:index';
    @() assign(x, {1}, y(1)),       'polytrunc:subsasgn:subvectors';
  };
  for k = 1:size(cases, 1)
    try
      cases{k, 1}();
    catch err
      if ~strcmp(err.identifier, cases{k, 2})
        error('test_tpoly_join:identifier', 'case %d: %s, expected %s (%s)', k, ...
              err.identifier, cases{k, 2}, err.message);
      end
      continue
    end
    error('test_tpoly_join:none', 'case %d: no error, expected %s', k, cases{k, 2});
  end
end

function F = assign(F, s, V)
  F(s{:}) = V;
end

function F = random_tpoly(n, D, sz)
  F = tpoly(round(10 * testrandn(sz(1) * sz(2), ntrmsum(sum(n), 0, D))) / 4, n, D, sz);
end

function d = min_order(ops)
  d = Inf;
  for k = 1:numel(ops)
    if isa(ops{k}, 'tpoly')
      d = min(d, order(ops{k}));
    end
  end
end

function A = coefficient_array(v, j)
  % Coefficient j of every entry, as an array of v's shape; a number is a
  % constant.
  if isa(v, 'tpoly')
    sz = size(v);
    c = coeffs(v);
    A = reshape(c(:, j), sz(2), sz(1)).';
  elseif j == 1
    A = v;
  else
    A = zeros(size(v));
  end
end
