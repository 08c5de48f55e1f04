function test_pows()
  % pows(x, n, d): hand-computed examples, edge cases, every message in check order,
  % and polynomial maps evaluated as coefficients times pows against the
  % same maps evaluated term by term in the reduced order.

  values = {
    @() pows([2; 3], 2, [0 2]), [1; 2; 3; 4; 6; 9];
    @() pows([2; 3; 5], [2; 1], [0 2]), [1; 2; 3; 5; 4; 6; 9; 10; 15; 25];
    @() pows([2; 3; 5], [2; 1], [2 3]), [4; 6; 9; 10; 15; 25; 8; 12; 18; 27; 20; 30; 45; 50; 75; 125];
    @() pows([2; 3; 5], 3, [0 2]), [1; 2; 3; 5; 4; 6; 10; 9; 15; 25];
    @() pows([2+i; 3-i], 2, [0 2]), [1; 2+i; 3-i; 3+4i; 7+i; 8-6i];
    @() pows([2; 3; 5], [2.7; 1.2], 2), [4; 6; 9; 10; 15; 25];
    @() pows([7; -2], [1; 1], [0 0]), 1;
    @() pows(zeros(0, 1), zeros(0, 1), [0 0]), 1;
    @() pows(zeros(0, 1), zeros(0, 1), [0 2]), 1;
    @() pows(zeros(0, 1), 0, [0 2]), 1;
    @() pows(zeros(0, 1), 0, [1 2]), zeros(0, 1);
    @() pows([2; 3], [2; 0], [0 2]), [1; 2; 3; 4; 6; 9];
    @() pows([2; 3], [0; 2], [0 2]), [1; 2; 3; 4; 6; 9];
    @() pows([2; 3], [1.0; 1.9], [0 2]), [1; 2; 3; 4; 6; 9];
    @() pows([2; 3], 2, [-0.5 1]), [1; 2; 3];
    @() pows([2; 3], 2, 3), [8; 12; 18; 27];
    @() pows([2; -3; 5; 0.5], [1; 3], 1), [2; -3; 5; 0.5];
    @() pows([2; -3; 5; 0.5], [0; 2; 0; 2], 1), [2; -3; 5; 0.5];
    @() pows(1, 1, [0 50]), ones(51, 1);
    @() pows((1:100)', [100; zeros(49, 1)], [0 1]), [1; (1:100)'];
  };
  for k = 1:size(values, 1)
    expect_equal(values{k, 1}(), values{k, 2}, func2str(values{k, 1}));
  end

  x2 = [2; 3];
  messages = {
    @() pows(x2, 2), 'ERROR: pows requires 3 inputs.';
    @() pows(x2, 2, 1, 1), 'ERROR: pows requires 3 inputs.';
    @() call_outputs(2, @pows, 'a', 1, 1), 'ERROR: pows has only 1 output.';
    @() pows(sparse(x2), 'a', 1), 'ERROR: Arguments of pows must not be sparse.';
    @() pows(x2, 'a', sparse(1)), 'ERROR: Arguments of pows must be numeric.';
    @() pows(x2, int32(2), 1), 'ERROR: Arguments of pows must be double.';
    @() pows(x2, 2, true), 'ERROR: Arguments of pows must be double.';
    @() pows(single(x2), 2, 1), 'ERROR: Arguments of pows must be double.';
    @() pows([2 3], [1 1], [0 1 2]), 'ERROR: In pows(x,n,d), x must be a column vector.';
    @() pows([], 2, 1), 'ERROR: In pows(x,n,d), x must be a column vector.';
    @() pows(x2, [1 1], [0 1 2]), 'ERROR: In pows(x,n,d), n must be a column vector.';
    @() pows(x2, [], 1), 'ERROR: In pows(x,n,d), n must be a column vector.';
    @() pows(x2, -1, [0 1 2]), 'ERROR: In pows(x,n,d), d must be 1x1 or 1x2.';
    @() pows(x2, 2, [0; 2]), 'ERROR: In pows(x,n,d), d must be 1x1 or 1x2.';
    @() pows(x2, 2, zeros(1, 0)), 'ERROR: In pows(x,n,d), d must be 1x1 or 1x2.';
    @() pows(x2, -1, [-1 2]), 'ERROR: In pows(x,n,d), elements of d must be >= 0.';
    @() pows(x2, 2, [NaN 2]), 'ERROR: In pows(x,n,d), elements of d must be >= 0.';
    @() pows(x2, -1, [2 1]), 'ERROR: In pows(x,n,d), must have d(1) <= d(2).';
    @() pows(x2, 2, [2 NaN]), 'ERROR: In pows(x,n,d), must have d(1) <= d(2).';
    @() pows(x2, [-1; 3], [0 2]), 'ERROR: In pows(x,n,d), elements of n must be >= 0.';
    @() pows(x2, [3; -1], [0 2]), 'ERROR: In pows(x,n,d), elements of n must be >= 0.';
    @() pows(x2, [-0.5; 2], [0 2]), 'ERROR: In pows(x,n,d), elements of n must be >= 0.';
    @() pows(x2, 3, [0 2]), 'ERROR: In pows(x,n,d), size of x doesn''t match n.';
    @() pows(zeros(0, 1), NaN, [0 2]), 'ERROR: In pows(x,n,d), size of x doesn''t match n.';
    @() pows(x2, [3; zeros(59, 1)], [0 60]), 'ERROR: In pows(x,n,d), size of x doesn''t match n.';
    % Beyond the fixed capacities, checked after all of the above, in this order.
    @() pows(zeros(101, 1), [101; zeros(50, 1)], [0 51]), 'ERROR: In pows(x,n,d), n has more than 50 sub-vectors.';
    @() pows(zeros(101, 1), [101; zeros(49, 1)], [0 51]), 'ERROR: In pows(x,n,d), x has more than 100 variables.';
    @() pows(x2, [NaN; 2147483647; 3], [0 51]), 'ERROR: In pows(x,n,d), n has more than 100 variables.';
    @() pows(x2, [2147483647; Inf; 3], [0 2]), 'ERROR: In pows(x,n,d), n has more than 100 variables.';
    @() pows(zeros(30, 1), 30, [0 51]), 'ERROR: In pows(x,n,d), elements of d must be <= 50.';
    @() pows(x2, 2, 51), 'ERROR: In pows(x,n,d), elements of d must be <= 50.';
    @() pows(zeros(30, 1), 30, [0 20]), 'ERROR: In pows(x,n,d), the result is too large.';
    @() pows(zeros(100, 1), [100; zeros(49, 1)], [7 7]), 'ERROR: In pows(x,n,d), the result is too large.';
  };
  for k = 1:size(messages, 1)
    expect_error(messages{k, 1}, messages{k, 2});
  end

  % The term-by-term reference order reproduces the hand-computed order of [2; 1].
  expect_equal(reduced_exponents([2; 1], 2, 2), [2 0 0; 1 1 0; 0 2 0; 1 0 1; 0 1 1; 0 0 2], ...
               'reference order, n = [2; 1]');

  % Polynomial maps: coefficients times pows against term-by-term evaluation.
  testrng('seed', 17);
  divisions = {3, [1; 2], [2; 1], [2; 0; 2], [0; 1; 1; 1], [3; 2], [1; 0; 3; 1]};
  for c = 1:numel(divisions)
    n = divisions{c};
    m = sum(n);
    for t = 1:3
      d0 = floor(3 * testrng());
      d1 = d0 + floor(3 * testrng());
      x = testrandn(m, 1);
      if t == 3
        x = x + 1i * testrandn(m, 1);
      end
      E = reduced_exponents(n, d0, d1);
      C = testrandn(4, size(E, 1));
      if t >= 2
        C = C + 1i * testrandn(size(C));
      end
      label = sprintf('map, n = %s, d = [%d %d], case %d', mat2str(n'), d0, d1, t);
      expect_equal(C * pows(x, n, [d0 d1]), C * monomial_values(E, x), label, 1e-12);
      if t == 1
        expect_equal(pows(x, n, [d0 d1]), monomial_values(E, x), [label ' (columns)'], 1e-13);
      end
    end
  end
end
