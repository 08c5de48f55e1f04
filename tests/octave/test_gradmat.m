function test_gradmat()
  % gradmat: worked examples with their size matrices, every message in
  % check order, the capacity checks, and random real and complex maps
  % against a reference written from the definitions.

  % f = x0^2 + 3 x0 x1: d/dx0 = 2 x0 + 3 x1, d/dx1 = 3 x0.
  [J, S] = gradmat([1 3 0], [1 2], 2, 2, 1);
  expect_equal(J, [2 3; 3 0], 'worked example');
  expect_equal(S, [1 0 2; 0 2 0], 'worked example, S');
  expect_equal(gradmat([1 3 0], [1 2], 2, 2, 1), [2 3; 3 0], 'one output');

  % The three shape examples.
  f = reshape(1:20, 2, 10);
  [J, S] = gradmat(f, [2 3], [0 2], 3, [0 1]);
  expect_equal(size(J), [6 4], 'shape 1');
  expect_equal(S, [2 0 3; 0 3 0], 'shape 1, S');
  expect_equal(J, ref_gradmat(f, [2 3], [0 2], 3, [0 1]), 'shape 1, values');
  f = 1:10;
  [J, S] = gradmat(f, [1 2; 0 1], [0 2], [0; 1], [0 1]);
  expect_equal(size(J), [1 4], 'shape 2');
  expect_equal(S, [1 0 2; 0 1 1], 'shape 2, S');
  expect_equal(J, ref_gradmat(f, [1 2; 0 1], [0 2], [0; 1], [0 1]), 'shape 2, values');
  [J, S] = gradmat(1:6, [1 2; 0 0], [0 2], [0; 2], [0 1]);
  expect_equal(J, zeros(2, 5), 'shape 3');
  expect_equal(S, [1 0 2; 0 2 2], 'shape 3, S');

  % nj all zero: no rows; S has a zero column N and nf's last column after it.
  [J, S] = gradmat(reshape(1:6, 2, 3), [2 2; 0 0], [0 1], [0; 0], [0 2]);
  expect_equal(size(J), [0 6], 'nj all zero');
  expect_equal(S, [2 0 2; 0 0 0], 'nj all zero, S');

  % Complex f gives a complex J; S stays real.
  f = [1+2i 3 -1i];
  [J, S] = gradmat(f, [1 2], 2, 2, 1);
  expect_equal(J, [2+4i 3; 3 -2i], 'complex');
  expect_equal(iscomplex(S), false, 'complex, S real');

  % Random maps against the reference.
  testrng('seed', 42);
  for trial = 1:80
    M = testrandi(3);
    N = testrandi([2 3]);
    nf = zeros(M, N);
    nj = zeros(M, 1);
    for l = 1:M
      nf(l, 1:N-1) = testrandi([0 2], 1, N - 1);
      n = testrandi(2);
      kind = testrandi(3);  % f only, both, nj only
      nf(l, N) = n * (kind ~= 3);
      nj(l) = n * (kind ~= 1);
    end
    df = sort(testrandi([0 3], 1, 2));
    d = sort(testrandi([0 3], 1, 2));
    R = prod(sum(nf(:, 1:N-1), 1));
    nyf = sum(nf(:, N));
    f = testrandi([-3 3], R, ntrmsum(nyf, df(1), df(2)));
    if mod(trial, 2) == 0 && ~isempty(f)
      f = complex(f, testrandi([-3 3], size(f)));
    end
    expected = narrowed(ref_gradmat(f, nf, df, nj, d));
    J = gradmat(f, nf, df, nj, d);
    expect_equal(J, expected, sprintf('trial %d: nf %s nj %s df %s d %s complex %d', trial, ...
                                      mat2str(nf), mat2str(nj'), mat2str(df), mat2str(d), ...
                                      iscomplex(f)));
  end

  % Messages, each case passing every check before its own.
  f = ones(2, 10);
  nf = [2 3];
  nj = 3;
  pairing = ['ERROR: In gradmat(f,nf,df,nj,d), corresponding elements of nj' char(10) ...
             'and last column of nf must be equal or zero.'];
  in = 'ERROR: In gradmat(f,nf,df,nj,d), ';
  messages = {
    @() gradmat(f, nf, [0 2], nj), 'ERROR: gradmat requires 5 inputs.';
    @() gradmat(sparse(f), nf, [0 2], nj, [0 1]), 'ERROR: Arguments of gradmat must not be sparse.';
    @() gradmat(f, 'ab', [0 2], nj, sparse(1)), 'ERROR: Arguments of gradmat must be numeric.';
    @() gradmat(f, nf, int32([0 2]), nj, 'a'), 'ERROR: Arguments of gradmat must be double.';
    @() gradmat(f, nf, [0 2], true, [0 1]), 'ERROR: Arguments of gradmat must be double.';
    @() gradmat(f, 3, [0 1 2], nj, [0 1]), [in 'nf must have at least 2 columns.'];
    @() gradmat(f, nf, [0 1 2], [3 3], [0 1]), [in 'nj must be a column vector.'];
    @() gradmat(f, nf, [0 1 2], [3; 3], [0 1]), [in 'nf and nj must have same number of rows.'];
    @() gradmat(f, nf, [0 1 2], 2, [0 1]), [in 'df must be 1x1 or 1x2.'];
    @() gradmat(f, nf, zeros(1, 0), 2, [0 1]), [in 'df must be 1x1 or 1x2.'];
    @() gradmat(f, nf, [2 1], 2, [0; 1]), [in 'd must be 1x1 or 1x2.'];
    @() gradmat(f, nf, [2 1], 2, [1 0]), pairing;
    @() gradmat(f, [1 2; 1 1], [2 1], [2; 2], [0 1]), pairing;
    @() gradmat(f, nf, [0 2], NaN, [0 1]), pairing;
    @() gradmat(f, nf, [NaN 2], nj, [1 0]), ...
        'ERROR: In gradmat(f,nf,[df0 df1],nj,d), must have 0 <= df0 <= df1.';
    @() gradmat(f, nf, [-1 2], nj, [1 0]), ...
        'ERROR: In gradmat(f,nf,[df0 df1],nj,d), must have 0 <= df0 <= df1.';
    @() gradmat(ones(2, 6), nf, [0 2], nj, [1 0]), ...
        'ERROR: In gradmat(f,nf,df,nj,[d0 d1]), must have 0 <= d0 <= d1.';
    @() gradmat(ones(2, 6), nf, [0 2], nj, [0 1]), [in 'f should be 2 by 10, not 2 by 6.'];
    @() gradmat(ones(3, 10), nf, [0 2], nj, [0 1]), [in 'f should be 2 by 10, not 3 by 10.'];
    % The guards of the size test and of the capacities: the entries and the
    % counts the size test is formed from before it, the capacities after it.
    @() gradmat([], [-1 0], 1, 0, 0), [in 'elements of nf must be >= 0.'];
    @() gradmat(1, [1 -0.5], 0, 0, 0), [in 'elements of nf must be >= 0.'];
    @() gradmat(1, [1 0], 0, NaN, 0), [in 'elements of nj must be >= 0.'];
    @() gradmat(1, [1 0], 0, 3e9, 0), [in 'elements of nj must be < 2147483648.'];
    @() gradmat(1, [[1; zeros(50, 1)] ones(51, 1)], 0, zeros(51, 1), 0), ...
        [in 'f has more than 50 sub-vectors.'];
    @() gradmat(1, [[1; zeros(50, 1)] zeros(51, 1)], 0, ones(51, 1), 0), ...
        [in 'J has more than 50 sub-vectors.'];
    @() gradmat(1, [1 101], 0, 0, 0), [in 'f has more than 100 variables.'];
    @() gradmat(1, [1 60; 0 0], 0, [0; 41], 0), [in 'J has more than 100 variables.'];
    @() gradmat(1, [1 1], 51, 1, 0), [in 'elements of df must be <= 50.'];
    @() gradmat(1, [1 1], 0, 1, [0 51]), [in 'elements of d must be <= 50.'];
    @() gradmat(1, [65536 65536 0], 0, 0, 0), [in 'f is too large.'];
    @() gradmat([], [0 100], [0 50], 0, 0), [in 'f is too large.'];
    @() gradmat([], [16777216 0; 0 0], 1, [0; 100], [0 1]), [in 'J is too large.'];
    % The pairing and the degree orders come before the entries and the counts.
    @() gradmat(1, [1 -1; 0 2], 0, [0; 3], 0), pairing;
    @() gradmat(1, [1 -1], [2 1], 0, 0), ...
        'ERROR: In gradmat(f,nf,[df0 df1],nj,d), must have 0 <= df0 <= df1.';
    % The entries and the counts of the size test before it, the capacities after it.
    @() gradmat([1 1], [1 2; 0 -1], 0, [0; 0], 0), [in 'elements of nf must be >= 0.'];
    @() gradmat([1 1], [1 100], [0 50], 0, 0), [in 'f is too large.'];
    @() gradmat([1 1], [1 1], 60, 1, 0), [in 'f should be 1 by 1, not 1 by 2.'];
    @() gradmat([1 1], [1 101], 0, 0, 0), [in 'f should be 1 by 1, not 1 by 2.'];
    % Among the capacities: lists and variables, then degrees, then sizes.
    @() gradmat(1, [1 60; 0 0], 0, [0; 41], [0 51]), [in 'J has more than 100 variables.'];
    @() gradmat(1, [1 0; 0 0], 0, [0; 100], [0 51]), [in 'elements of d must be <= 50.'];
  };
  for k = 1:size(messages, 1)
    expect_error(messages{k, 1}, messages{k, 2});
  end
  expect_error(@() call_outputs(3, @gradmat, f, nf, [0 2], nj, [0 1]), ...
               'ERROR: gradmat has only 2 outputs.');
end

% ---------------------------------------------------------------------------
% Reference from the definitions.

function J = ref_gradmat(f, nf, df, nj, d)
  % Sub-vector l holds max(a, b) variables of the common list; f lives on
  % those with a = nf(l, N), the derivatives are taken by those with b = nj(l).
  [M, N] = size(nf);
  a = nf(:, N);
  b = nj(:);
  n = max(a, b);
  R = prod(sum(nf(:, 1:N-1), 1)) * (M > 0);
  first = cumsum([0; n]);
  fvars = [];
  chosen = [];
  for l = 1:M
    vars = first(l) + (1:n(l));
    if a(l) ~= 0
      fvars = [fvars vars];
    end
    if b(l) ~= 0
      chosen = [chosen vars];
    end
  end
  nglobal = sum(n);
  Ef = reduced_exponents(a(a ~= 0), df(1), df(end));
  E = zeros(size(Ef, 1), nglobal);
  E(:, fvars) = Ef;
  Ej = reduced_exponents(n(n ~= 0), d(1), d(end));
  nnj = numel(chosen);
  J = zeros(R * nnj, size(Ej, 1));
  if iscomplex(f)
    J = complex(J);
  end
  for c = 1:nnj
    v = chosen(c);
    D = E;
    D(:, v) = D(:, v) - 1;
    keep = E(:, v) > 0 & sum(D, 2) >= d(1) & sum(D, 2) <= d(end);
    [found, col] = ismember(D(keep, :), Ej, 'rows');
    assert(all(found));
    J((0:R-1) * nnj + c, col) = f(:, keep) .* E(keep, v)';
  end
end
