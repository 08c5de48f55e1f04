function test_random_stream()
  % The tests' random stream (testrng) is the minimal standard generator
  % with multiplier 48271, whatever the Octave release: from the state 1 its
  % 10000th state is 399268537, the published check value of that generator
  % (std::minstd_rand in C++). testrandi stays within its bounds and reaches
  % both ends; testrandn has mean near 0 and variance near 1.
  testrng('seed', 0);
  u = testrng(1, 10000);
  expect_equal(u(end) * 2147483647, 399268537, '10000th state from state 1', 1e-15);
  expect_equal(all(u > 0 & u < 1), true, 'draws in (0, 1)');

  testrng('seed', 5);
  first = testrng(2, 3);
  testrng('seed', 5);
  expect_equal(testrng(2, 3), first, 'a seed restarts the stream');

  ranges = {[-3 3], [0 1], [1 4], [2 2]};
  for k = 1:numel(ranges)
    x = testrandi(ranges{k}, 1, 2000);
    label = sprintf('testrandi(%s)', mat2str(ranges{k}));
    expect_equal(unique(x), ranges{k}(1):ranges{k}(2), [label ', values taken']);
  end
  expect_equal(size(testrandi(3)), [1 1], 'testrandi(hi), one draw');
  expect_equal(size(testrandi(3, [2 4])), [2 4], 'testrandi(hi, size vector)');

  z = testrandn(1, 20000);
  % standard errors: 1/sqrt(20000) = 0.007 for the mean, 0.01 for the variance
  expect_equal(abs(mean(z)) < 0.03, true, 'normal draws, mean');
  expect_equal(abs(var(z) - 1) < 0.05, true, 'normal draws, variance');
end
