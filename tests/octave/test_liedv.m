function test_liedv()
  % liedv: the pairing example with its sizes, worked examples, every
  % message in check order, the capacity checks, and random real and
  % complex maps against a reference written from the definitions.

  % f = x0^2 + 3 x0 x1 + 5 x1^2 along the constant field (2, 7):
  % 2 (2 x0 + 3 x1) + 7 (3 x0 + 10 x1) = 25 x0 + 76 x1.
  [h, nh] = liedv([1 3 5], [1 2], 2, [2; 7], [2 0], [0 0], 1);
  expect_equal(h, [25 76], 'constant field');
  expect_equal(nh, [1 2], 'constant field, nh');
  expect_equal(liedv([1 3 5], [1 2], 2, [2; 7], [2 0], 0, 1), [25 76], 'one output');

  % df = 1, dg = 0, d = 0: the product of the coefficient matrices.
  expect_equal(liedv([1 2; 3 4], [2 2], 1, [5; 6], [2 2], 0, 0), [17; 39], 'linear map');
  % A constant map has derivative zero.
  expect_equal(liedv([4; 5], [2 2], [0 0], reshape(1:6, 2, 3), [2 2], [0 1], [0 2]), ...
               zeros(2, 6), 'constant map');

  % The pairing example: row 2 has only components of g (not used; the
  % result gains its variables), row 3 only variables of g.
  nf = [2 3; 1 0; 1 0];
  ng = [3 3; 2 0; 0 2];
  testrng('seed', 7);
  f = testrandi([-3 3], 4, ntrmsum(3, 0, 2));
  g = testrandi([-3 3], 5, ntrmsum(5, 0, 1));
  [h, nh] = liedv(f, nf, [0 2], g, ng, [0 1], [0 2]);
  expect_equal(size(h), [4 ntrmsum(7, 0, 2)], 'pairing example, size');
  expect_equal(nh, [2 3; 1 2; 1 2], 'pairing example, nh');
  expect_equal(h, ref_liedv(f, nf, [0 2], g, ng, [0 1], [0 2]), 'pairing example');
  g2 = g;
  g2(4:5, :) = 100;
  expect_equal(liedv(f, nf, [0 2], g2, ng, [0 1], [0 2]), h, 'unused rows of g');

  % A matrix-valued map: nf = [2 2 3] gives R = 4.
  f = testrandi([-3 3], 4, ntrmsum(3, 1, 2));
  g = testrandi([-3 3], 3, ntrmsum(3, 0, 1));
  [h, nh] = liedv(f, [2 2 3], [1 2], g, [3 3], [0 1], [0 2]);
  expect_equal(nh, [2 2 3], 'matrix map, nh');
  expect_equal(h, ref_liedv(f, [2 2 3], [1 2], g, [3 3], [0 1], [0 2]), 'matrix map');

  % Complex: f complex and g real takes g's imaginary part as zero; f real
  % and g complex reads g's real part only.
  expect_equal(liedv(1+2i, [1 1], 1, 3, [1 0], 0, 0), 3+6i, 'f complex, g real');
  expect_equal(liedv(2, [1 1], 1, 3+5i, [1 0], 0, 0), 6, 'f real, g complex');
  expect_equal(liedv(1+2i, [1 1], 1, 3-1i, [1 0], 0, 0), 5+5i, 'both complex');

  % Random maps against the reference.
  for trial = 1:120
    M = testrandi(3);
    N = testrandi([2 3]);
    nf = zeros(M, N);
    ng = zeros(M, 2);
    for l = 1:M
      nf(l, 1:N-1) = testrandi([0 2], 1, N - 1);
      n = testrandi(2);
      kind = testrandi([0 7]);
      nf(l, N) = n * bitand(kind, 1);
      ng(l, 1) = n * (bitand(kind, 2) ~= 0);
      ng(l, 2) = n * (bitand(kind, 4) ~= 0);
    end
    df = sort(testrandi([0 3], 1, 2));
    df(2) = df(2) + 1;
    dg = sort(testrandi([0 2], 1, 2));
    d = sort(testrandi([0 3], 1, 2));
    R = prod(sum(nf(:, 1:N-1), 1));
    f = testrandi([-3 3], R, ntrmsum(sum(nf(:, N)), df(1), df(2)));
    g = testrandi([-3 3], sum(ng(:, 1)), ntrmsum(sum(ng(:, 2)), dg(1), dg(2)));
    if bitand(trial, 1) && ~isempty(f)
      f = complex(f, testrandi([-3 3], size(f)));
    end
    if bitand(trial, 2) && ~isempty(g)
      g = complex(g, testrandi([-3 3], size(g)));
    end
    expected = narrowed(ref_liedv(f, nf, df, g, ng, dg, d));
    h = liedv(f, nf, df, g, ng, dg, d);
    label = sprintf('trial %d: nf %s ng %s df %s dg %s d %s complex f/g %d%d', trial, ...
                    mat2str(nf), mat2str(ng), mat2str(df), mat2str(dg), mat2str(d), ...
                    iscomplex(f), iscomplex(g));
    expect_equal(h, expected, label);
  end

  % Messages, each case passing every check before its own.
  f = 1:6;
  nf = [1 2];
  df = [0 2];
  g = reshape(1:6, 2, 3);
  ng = [2 2];
  dg = [0 1];
  d = [0 2];
  bad = [2 1];
  in = 'ERROR: In liedv(f,nf,df,g,ng,dg,d), ';
  pairing = ['ERROR: In liedv(f,nf,df,g,ng,dg,d), corresponding elements in' char(10) ...
             'last column of nf and both columns of ng must be equal or zero.'];
  messages = {
    @() liedv(f, nf, df, g, ng, dg), 'ERROR: liedv requires 7 inputs.';
    @() liedv(f, nf, df, sparse(g), ng, dg, 'd'), 'ERROR: Arguments of liedv must not be sparse.';
    @() liedv(f, nf, df, g, ng, dg, 'd'), 'ERROR: Arguments of liedv must be numeric.';
    @() liedv(int32(f), 'n', df, g, ng, dg, d), 'ERROR: Arguments of liedv must be double.';
    @() liedv(f, nf, df, g, single(ng), dg, d), 'ERROR: Arguments of liedv must be double.';
    @() liedv(f, 2, df, g, [2 2 2], dg, d), [in 'nf must have at least 2 columns.'];
    @() liedv(f, nf, df, g, [2 2 2], dg, d), [in 'ng must have exactly 2 columns.'];
    @() liedv(f, nf, df, g, 2, dg, d), [in 'ng must have exactly 2 columns.'];
    @() liedv(f, nf, [0 1 2], g, [2 2; 2 2], dg, d), [in 'nf and ng must have same number of rows.'];
    @() liedv(f, nf, [0 1 2], g, [3 3], dg, d), [in 'df must be 1x1 or 1x2.'];
    @() liedv(f, nf, bad, g, [3 3], [0; 1], d), [in 'dg must be 1x1 or 1x2.'];
    @() liedv(f, nf, bad, g, [3 3], bad, zeros(1, 0)), [in 'd must be 1x1 or 1x2.'];
    @() liedv(f, nf, bad, g, [3 0], bad, bad), pairing;
    @() liedv(f, nf, bad, g, [0 3], bad, bad), pairing;
    @() liedv(f, [1 0], bad, g, [2 3], bad, bad), pairing;
    @() liedv(f, [1 2; 0 1], bad, g, [2 2; 1 NaN], bad, bad), pairing;
    @() liedv(f, [1 2.5], bad, g, [2.5 0], bad, bad), pairing;
    @() liedv(f, nf, bad, g, ng, bad, bad), ...
        'ERROR: In liedv(f,nf,[df0 df1],g,ng,dg,d), must have 0 <= df0 <= df1.';
    @() liedv(f, nf, df, g, ng, [NaN 1], bad), ...
        'ERROR: In liedv(f,nf,df,g,ng,[dg0 dg1],d), must have 0 <= dg0 <= dg1.';
    @() liedv([], nf, df, [], ng, dg, bad), ...
        'ERROR: In liedv(f,nf,df,g,ng,dg,[d0 d1]), must have 0 <= d0 <= d1.';
    @() liedv(1:3, nf, df, [], ng, dg, d), [in 'f should be 1 by 6, not 1 by 3.'];
    @() liedv(f, nf, df, [1 2; 3 4], ng, dg, d), [in 'g should be 2 by 3, not 2 by 2.'];
    % The guards of the size tests and of the capacities: the entries and the
    % counts the size tests are formed from before them, the capacities after them.
    @() liedv(1, [1 -1], 0, [], [0 0], 0, 0), [in 'elements of nf must be >= 0.'];
    @() liedv(1, [1 0], 0, [], [NaN 0], 1, 0), [in 'elements of ng must be >= 0.'];
    @() liedv(1, [1 0], 0, [], [3e9 0], 1, 0), [in 'elements of ng must be < 2147483648.'];
    @() liedv(1, [[1; zeros(50, 1)] ones(51, 1)], 0, [], zeros(51, 2), 0, 0), ...
        [in 'f has more than 50 sub-vectors.'];
    @() liedv(1, [[1; zeros(50, 1)] zeros(51, 1)], 0, [], [zeros(51, 1) ones(51, 1)], 0, 0), ...
        [in 'g has more than 50 sub-vectors.'];
    @() liedv(1, [[1; zeros(50, 1)] zeros(51, 1)], 0, ones(51, 1), [ones(51, 1) zeros(51, 1)], ...
              0, 0), [in 'the result has more than 50 sub-vectors.'];
    @() liedv(1, [1 101], 0, [], [0 0], 0, 0), [in 'f has more than 100 variables.'];
    @() liedv(1, [1 0], 0, [], [0 101], 0, 0), [in 'g has more than 100 variables.'];
    @() liedv(1, [1 0], 0, ones(101, 1), [101 0], 0, 0), [in 'the result has more than 100 variables.'];
    @() liedv(1, [1 60; 0 0], 0, [], [0 0; 0 41], 0, 0), [in 'the result has more than 100 variables.'];
    @() liedv(1, [1 1], 51, 1, [1 1], 0, 0), [in 'elements of df must be <= 50.'];
    @() liedv(1, [1 1], 0, 1, [1 1], 51, 0), [in 'elements of dg must be <= 50.'];
    @() liedv(1, [1 1], 0, 1, [1 1], 0, [0 51]), [in 'elements of d must be <= 50.'];
    @() liedv(1, [65536 65536 0], 0, [], [0 0], 0, 0), [in 'f is too large.'];
    @() liedv(1, [1 0; 0 0], 0, [], [2147483647 0; 2147483647 0], 0, 0), [in 'g is too large.'];
    @() liedv(ones(1, 51), [1 1; 0 0], [0 50], 1, [1 1; 0 99], 0, 0), ...
        [in 'the Jacobian of f is too large.'];
    @() liedv(1, [1 1; 0 0], 1, 1, [1 1; 0 99], 0, [0 50]), [in 'the result is too large.'];
    % The pairing and the degree orders come before the entries and the counts.
    @() liedv(1, [1 -1; 0 2], 0, 1, [0 0; 3 0], 0, 0), pairing;
    % The entries and the counts of the size tests before them (R = 0 would
    % pass f), the capacities after them.
    @() liedv([], [1 1; -1 0], 0, [1 2], [1 1; 0 0], 0, 0), [in 'elements of nf must be >= 0.'];
    @() liedv([1 2], [1 100], [0 50], [], [0 0], 0, 0), [in 'f is too large.'];
    @() liedv(1, [1 0; 0 0], 0, [1 2], [1 0; 0 100], [0 50], 0), [in 'g is too large.'];
    @() liedv(1, [1 1], 0, [1 2], [1 1], 60, 0), [in 'g should be 1 by 1, not 1 by 2.'];
    % Among the capacities: lists and variables, then degrees, then sizes.
    @() liedv(1, [1 60; 0 0], 0, ones(41, 1), [0 0; 41 0], 0, [0 51]), ...
        [in 'the result has more than 100 variables.'];
    @() liedv(1, [1 1; 0 0], 1, 1, [1 1; 0 99], 0, [0 51]), [in 'elements of d must be <= 50.'];
  };
  for k = 1:size(messages, 1)
    expect_error(messages{k, 1}, messages{k, 2});
  end
  expect_error(@() call_outputs(3, @liedv, f, nf, df, g, ng, dg, d), ...
               'ERROR: liedv has only 2 outputs.');
end

% ---------------------------------------------------------------------------
% Reference from the definitions.

function h = ref_liedv(f, nf, df, g, ng, dg, d)
  % Sub-vector l holds n = max(a, b, c) variables of one global list: f has
  % those of the rows with a = nf(l, N), g those with c = ng(l, 2); the b =
  % ng(l, 1) components of g in row l are the directions of that row's
  % variables. h_i = sum over those variables v of (df_i/dy_v) g_v.
  [M, N] = size(nf);
  a = nf(:, N);
  b = ng(:, 1);
  c = ng(:, 2);
  n = max(a, max(b, c));
  R = prod(sum(nf(:, 1:N-1), 1)) * (M > 0);
  first = cumsum([0; n]);
  nglobal = sum(n);
  fvars = [];
  gvars = [];
  directions = zeros(0, 2);  % variable, row of g
  grow = 0;
  for l = 1:M
    vars = first(l) + (1:n(l));
    if a(l) ~= 0
      fvars = [fvars vars];
    end
    if c(l) ~= 0
      gvars = [gvars vars];
    end
    if b(l) ~= 0
      if a(l) ~= 0
        directions = [directions; vars' grow + (1:n(l))'];
      end
      grow = grow + n(l);
    end
  end
  Ef = embed(reduced_exponents(n(a ~= 0), df(1), df(end)), fvars, nglobal);
  Eg = embed(reduced_exponents(n(c ~= 0), dg(1), dg(end)), gvars, nglobal);
  Eh = reduced_exponents(n(n ~= 0), d(1), d(end));
  h = zeros(R, size(Eh, 1));
  if iscomplex(f)
    h = complex(h);
  else
    g = real(g);
  end
  for k = 1:size(directions, 1)
    v = directions(k, 1);
    keep = Ef(:, v) > 0;
    D = Ef(keep, :);
    coef = f(:, keep) .* D(:, v)';
    D(:, v) = D(:, v) - 1;
    for t = 1:size(Eg, 1)
      P = D + Eg(t, :);
      deg = sum(P, 2);
      wanted = deg >= d(1) & deg <= d(end);
      [found, col] = ismember(P(wanted, :), Eh, 'rows');
      assert(all(found));
      h(:, col) = h(:, col) + coef(:, wanted) * g(directions(k, 2), t);
    end
  end
end

function E = embed(Eown, vars, nglobal)
  E = zeros(size(Eown, 1), nglobal);
  E(:, vars) = Eown;
end
