function test_counting()
  % ntrm, ntrmsum and binom: values, the checking switch and every message.
  global errorcheckflag
  errorcheckflag = [];

  values = {
    @() ntrm([2 3], 2), 15;
    @() ntrm(3, 2.9), 6;
    @() ntrm([1.5 1.5], 1), 2;
    @() ntrm([1 -0.5], 1), 1;
    @() ntrm(7, 49), 28989675;
    @() ntrm(49, 9), -2147483648;
    @() ntrm(1, 2000), 1;
    @() ntrmsum(3, [0 2]), 10;
    @() ntrmsum(3, 2), 6;
    @() ntrmsum(3, 0, 2), 10;
    @() ntrmsum(3, [2 0]), 0;
    @() ntrmsum([1 2], 1, 1), 3;
    @() ntrmsum(2, 65535, 65536), 131073;
    @() binom(5, 2), 10;
    @() binom(5, 7), 0;
    @() binom(-2, 3), -4;
    @() binom(2.7, 1), 2;
    @() binom(5, -1), 0;
    @() binom(40, 20), -2147483648;
    @() binom(2000, 1998), 1999000;
  };
  for flag = {[], 0, 1}
    errorcheckflag = flag{1};
    for k = 1:size(values, 1)
      expect_equal(values{k, 1}(), values{k, 2}, func2str(values{k, 1}));
    end
  end

  % With checking off a 2x2 n is summed and a string is read by its values.
  errorcheckflag = 0;
  expect_equal(ntrm([1 1; 1 0], 2), 6, '2x2 n, checking off');
  expect_equal(ntrm(char(3), 2), 6, 'char n, checking off');
  expect_equal(ntrm(int32(3), 2), 6, 'int32 n, checking off');
  expect_equal(ntrm(3, true), 3, 'logical d, checking off');
  expect_error(@() ntrm(-1, 2), 'ERROR:  Called ntrm(-1,2)');
  expect_error(@() ntrmsum(3, [-1 2]), 'ERROR:  Called ntrm(-1,3)');
  expect_error(@() ntrm(3), 'ERROR: ntrm requires 2 inputs.');
  expect_error(@() ntrm(3, []), 'ERROR: In ntrm(n,d), d must be a scalar.');
  expect_error(@() ntrm(sparse(3), 2), 'ERROR: Arguments of ntrm must not be sparse.');
  expect_error(@() ntrmsum(3), 'ERROR: ntrmsum requires 2 or 3 inputs.');
  expect_error(@() ntrmsum(3, zeros(1, 0)), 'ERROR: In ntrmsum(n,d0,d1), d must be 1x1 or 1x2.');
  expect_error(@() ntrmsum(3, 1, []), 'ERROR: In ntrmsum(n,d0,d1), d1 must be a scalar.');

  errorcheckflag = NaN;  % NaN counts as on
  messages = {
    @() ntrm(3, 2, 1), 'ERROR: ntrm requires 2 inputs.';
    @() ntrm([1 1; 1 1], 2), 'ERROR: In ntrm(n,d), n must be a vector.';
    @() ntrm(3, [1 2]), 'ERROR: In ntrm(n,d), d must be a scalar.';
    @() ntrm('a', 2), 'ERROR: Arguments of ntrm must be numeric.';
    @() ntrm(int32(3), 2), 'ERROR: Arguments of ntrm must be double.';
    @() ntrm(3, sparse(2)), 'ERROR: Arguments of ntrm must not be sparse.';
    @() ntrm(3i, 2), 'ERROR: Arguments of ntrm must be real.';
    @() ntrmsum(3), 'ERROR: ntrmsum requires 2 or 3 inputs.';
    @() ntrmsum([1 1; 1 1], 2), 'ERROR: In ntrmsum(n,d) or ntrmsum(n,d0,d1), n must be a vector.';
    @() ntrmsum(3, [0 1 2]), 'ERROR: In ntrmsum(n,d0,d1), d must be 1x1 or 1x2.';
    @() ntrmsum(3, [0 1], 2), 'ERROR: In ntrmsum(n,d0,d1), d0 must be a scalar.';
    @() ntrmsum(3, 0, [1 2]), 'ERROR: In ntrmsum(n,d0,d1), d1 must be a scalar.';
    @() ntrmsum(3, single(2)), 'ERROR: Arguments of ntrmsum must be double.';
    @() binom(5), 'ERROR: binom requires 2 inputs.';
    @() binom([1 2], 1), 'ERROR: In binom(n,k), n must be a scalar.';
    @() binom(1, [1 2]), 'ERROR: In binom(n,k), k must be a scalar.';
    @() binom(5i, 2), 'ERROR: Arguments of binom must be real.';
    @() binom(true, 2), 'ERROR: Arguments of binom must be double.';
  };
  for k = 1:size(messages, 1)
    expect_error(messages{k, 1}, messages{k, 2});
  end
  % Output counts: a second output is refused before any input is looked at.
  expect_error(@() call_outputs(2, @ntrm, 'a', 1), 'ERROR: ntrm has only 1 output.');
  expect_error(@() call_outputs(2, @ntrmsum, 'a', 1), 'ERROR: ntrmsum has only 1 output.');
  expect_error(@() call_outputs(2, @binom, 'a', 1), 'ERROR: binom has only 1 output.');
  % binom checks with the switch off too.
  errorcheckflag = 0;
  expect_error(@() binom('a', 1), 'ERROR: Arguments of binom must be numeric.');
  clear -global errorcheckflag
  expect_equal(ntrm('a', 0), 1, 'string n with errorcheckflag unset');
end
