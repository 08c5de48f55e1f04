function test_subst()
  % subst: worked examples, every message, and a differential test against
  % an evaluation written here from the definitions: the composition at
  % random points equals f evaluated at g's value, and a cut result equals
  % the corresponding columns of the uncut one.
  in = 'ERROR: In subst(f,nf,df,g,ng,dg,d), ';

  % f = y1*y2 (columns y1^2, y1*y2, y2^2), g = (x1 + x2, x1 - x2).
  [h, nh] = subst([0 1 0], [1 2], 2, [1 1; 1 -1], [2 2], 1, 2);
  expect_equal(h, [1 0 -1], 'y1*y2 at (x1 + x2, x1 - x2)');
  expect_equal(nh, [1 2], 'its size matrix');
  expect_equal(subst([1 0 0 0 1 0], [1 2], [0 2], [2; 3], [2 0], 0, 0), 7, '1 + y1*y2 at (2, 3)');
  expect_equal(subst(1, [1 1], 2, [1 1], [1 1], [0 1], [0 2]), [1 2 1], 'y^2 at 1 + x');
  expect_equal(subst(1, [1 1], 2, [1 1], [1 1], [0 1], 1), 2, 'degree 1 of y^2 at 1 + x');
  h = subst([1 2i -1], [1 1], [0 2], [0 0 1+1i], [1 1], [0 2], [0 4]);
  expect_equal(h, [1, 0, -2+2i, 0, -2i], '(1 + i y)^2 at y = (1 + i) x^2');

  % The pairing example: f's first three variables are replaced by g's first
  % three rows, its last two are set to 0, g's rows 4..7 are not used (NaN).
  f = reshape(1:20, 4, 5);
  g = [reshape(1:15, 3, 5); NaN(4, 5)];
  [h, nh] = subst(f, [2 3; 1 0; 1 2], 1, g, [3 1; 4 2; 0 2], 1, 1);
  expect_equal(h, f(:, 1:3) * g(1:3, :), 'pairing example, linear');
  expect_equal(nh, [2 1; 1 2; 1 2], 'pairing example, size matrix');

  % Matrix-valued f, constant g, nothing paired, empty size matrices.
  % A 2 by 2 matrix of polynomials in y (columns 1, y, y^2) at y = 5 + 7x.
  f = reshape(1:12, 4, 3);
  [h, nh] = subst(f, [2 2 1], [0 2], [5 7], [1 1], [0 1], [0 2]);
  expect_equal(h, f * [1 0 0; 5 7 0; 25 70 49], 'matrix-valued f');
  expect_equal(nh, [2 2 1], 'matrix-valued f, size matrix');
  expect_equal(subst([1 1 2 3], [1 1], [0 3], 2, [1 0], 0, 0), 35, '1 + y + 2y^2 + 3y^3 at g = 2');
  expect_equal(subst([4 1 1], [1 2], [0 1], zeros(0, 3), [0 2], 1, [0 1]), [4 0 0], 'nothing paired');
  [h, nh] = subst(zeros(0, 1), zeros(0, 2), [0 2], zeros(0, 1), zeros(0, 2), [0 1], [0 2]);
  expect_equal(h, zeros(0, 1), 'empty size matrices');
  expect_equal(nh, zeros(0, 2), 'empty size matrices, size matrix');
  expect_equal(subst([1 2 3], [1 1], [0 2], 2, [1 1], 0, 0), 17, 'g constant by its degree range');

  % Nothing to form: no rows of f (f over 20 variables and degrees 0..14, too
  % many monomials to walk in passing), no monomial in the result's degrees,
  % f without monomials; each result is the zero matrix of its size (an empty
  % result comes back real from a complex f: Octave keeps no complex empty
  % result).
  z = complex(zeros(0, 0), zeros(0, 0));
  empties = {
    @() subst(zeros(0, 0), [0 20], [0 14], zeros(0, 0), [0 0], 0, 0), zeros(0, 1), [0 0];
    @() subst(z, [0 20], [0 14], zeros(0, 0), [0 0], 0, 0), zeros(0, 1), [0 0];
    @() subst(zeros(0, 6), [0 2 2; 0 1 0], 2, ones(2, 4), [2 2; 0 1], [0 1], [0 2]), zeros(0, 10), [0 2 2; 0 1 1];
    @() subst(ones(2, 10), [2 2], [0 3], [1; 2], [2 0], 0, [1 4]), zeros(2, 0), [2 0];
    @() subst(1i * ones(2, 10), [2 2], [0 3], [1; 2], [2 0], 0, [1 4]), zeros(2, 0), [2 0];
    @() subst(zeros(3, 0), [3 0], [1 2], ones(0, 3), [0 2], [0 1], [0 2]), zeros(3, 6), [3 2];
  };
  for k = 1:size(empties, 1)
    [h, nh] = empties{k, 1}();
    expect_equal(h, empties{k, 2}, func2str(empties{k, 1}));
    expect_equal(nh, empties{k, 3}, [func2str(empties{k, 1}) ', size matrix']);
  end

  % Realness: a complex f with a real g, and a real f with a complex g.
  h = subst([1 1i 1], [1 1], [0 2], [1 2], [1 1], [0 1], [0 2]);
  expect_equal(h, [2+1i, 4+2i, 4], 'complex f, real g');
  h = subst([1 0 1], [1 1], [0 2], [1+5i 2+7i], [1 1], [0 1], [0 2]);
  expect_equal(h, [2 4 4], 'real f, complex g: g''s imaginary part is not read');

  check_messages(in);
  check_against_evaluation();
end

function check_messages(in)
  nf = [2 3; 1 0; 1 2];
  ng = [3 1; 4 2; 0 2];
  f = ones(4, 6);
  g = ones(7, 5);
  pairing = [in, 'corresponding elements of first column', char(10), 'of ng and last column of nf ', ...
             'must be equal or zero.'];
  subst(f, nf, [0 1], g, ng, 1, [0 2]);  % valid
  cases = {
    @() subst(f, nf, [0 1], g, ng, 1), 'ERROR: subst requires 7 inputs.';
    @() call_outputs(3, @subst, f, nf, [0 1], g, ng, 1, 'a'), 'ERROR: subst has only 2 outputs.';
    @() subst(f, nf, [0 1], g, sparse(ng), 1, [0 2]), 'ERROR: Arguments of subst must not be sparse.';
    @() subst(f, 'ab', [0 1], g, sparse(ng), 1, [0 2]), 'ERROR: Arguments of subst must be numeric.';
    @() subst(f, nf, [0 1], g, ng, 1, int32([0 2])), 'ERROR: Arguments of subst must be double.';
    @() subst(f, nf, true, g, ng, 1, [0 2]), 'ERROR: Arguments of subst must be double.';
    @() subst(f, [1; 2], [0 1], g, ones(3, 3), 1, [0 2]), [in, 'nf must have at least 2 columns.'];
    @() subst(f, nf, [0 1], g, ones(2, 3), 1, [0 2]), [in, 'ng must have exactly 2 columns.'];
    @() subst(f, nf, [0 1 2], g, ones(2, 2), 1, [0 2]), [in, 'nf and ng must have same number of rows.'];
    @() subst(f, [2 2; 1 0; 1 2], [0 1 2], g, ng, 1, [0 2]), [in, 'df must be 1x1 or 1x2.'];
    @() subst(f, nf, zeros(1, 0), g, ng, 1, [0 2]), [in, 'df must be 1x1 or 1x2.'];
    @() subst(f, nf, [0 1], g, ng, [], [0 1 2]), [in, 'dg must be 1x1 or 1x2.'];
    @() subst(f, nf, [0 1], g, ng, 1, [0; 2]), [in, 'd must be 1x1 or 1x2.'];
    @() subst(f, nf, [2 1], g, [2 1; 4 2; 0 2], 1, [0 2]), pairing;
    @() subst(f, nf, [2 1], g, ng, -1, [0 2]), 'ERROR: In subst(f,nf,[df0 df1],g,ng,dg,d), must have 0 <= df0 <= df1.';
    @() subst(f, nf, [NaN 1], g, ng, 1, [0 2]), 'ERROR: In subst(f,nf,[df0 df1],g,ng,dg,d), must have 0 <= df0 <= df1.';
    @() subst(f, [2 3; 1 0; -1 2], [0 1], g, ng, [1 0], [0 2]), 'ERROR: In subst(f,nf,df,g,ng,[dg0 dg1],d), must have 0 <= dg0 <= dg1.';
    @() subst(f, nf, [0 1], g, ng, 1, [3 2]), 'ERROR: In subst(f,nf,df,g,ng,dg,[d0 d1]), must have 0 <= d0 <= d1.';
    @() subst(ones(3, 6), [2 3; 1 0; -1 2], [0 1], g, ng, 1, [0 2]), [in, 'elements of nf must be >= 0.'];
    @() subst(f, nf, [0 1], g, [3 1; NaN 2; 0 2], 1, [0 2]), [in, 'elements of ng must be >= 0.'];
    @() subst(f, nf, [0 1], g, [3 1; 4 2; 0 2^31], 1, [0 2]), [in, 'elements of ng must be < 2147483648.'];
    @() subst(f, [2e9 3; 2e9 0; 1 2], [0 1], g, ng, 1, [0 2]), [in, 'f is too large.'];
    @() subst(f, nf, [0 1], g, [3 96; 4 2; 0 2], [0 50], [0 2]), [in, 'g is too large.'];
    @() subst(ones(4, 5), nf, [0 1], ones(7, 4), ng, 1, [0 2]), [in, 'f should be 4 by 6, not 4 by 5.'];
    @() subst(f, nf, [0 1], ones(7, 4), ng, 1, [0 51]), [in, 'g should be 7 by 5, not 7 by 4.'];
    @() subst(ones(51), [ones(51, 2)], 1, [], zeros(51, 2), 0, 0), [in, 'f has more than 50 sub-vectors.'];
    @() subst(ones(1, 102), [1 101], [0 1], [], [0 0], 0, 0), [in, 'f has more than 100 variables.'];
    @() subst(1, [[1; zeros(50, 1)], zeros(51, 1)], 0, [], [zeros(51, 1) ones(51, 1)], 0, 0), [in, 'g has more than 50 sub-vectors.'];
    @() subst(1, [1 0], 0, ones(101, 1), [101 0], 0, 0), [in, 'g has more than 100 rows.'];
    @() subst(1, [1 0], 0, [], [0 101], 0, 0), [in, 'g has more than 100 variables.'];
    @() subst(1, [1 1], 51, [], [0 0], 0, 0), [in, 'elements of df must be <= 50.'];
    @() subst(1, [1 0], 0, [], [0 1], [0 51], 0), [in, 'elements of dg must be <= 50.'];
    @() subst(1, [1 0], 0, [], [0 1], 0, 51), [in, 'elements of d must be <= 50.'];
    @() subst([], [0 0], 0, [], [0 100], 0, 50), [in, 'the result is too large.'];
  };
  for k = 1:size(cases, 1)
    expect_error(cases{k, 1}, cases{k, 2});
  end
end

% ---- evaluation from the definitions ------------------------------------

% A random size matrix pair obeying the pairing rule, with its counts.
function [nf, ng] = random_sizes(rows_, outcols)
  nf = zeros(rows_, outcols + 1);
  ng = zeros(rows_, 2);
  for l = 1:rows_
    nf(l, 1:outcols) = testrandi([0 2], 1, outcols);
    a = testrandi([0 2]);
    if a == 0
      b = testrandi([0 2]);
    elseif testrng() < 0.3
      b = 0;
    else
      b = a;
    end
    nf(l, end) = a;
    ng(l, :) = [b, testrandi([0 2])];
  end
  if rows_ > 0 && all(nf(:, end) == 0)
    nf(1, end) = 1;
    ng(1, 1) = 1;
  end
end

% The value of g's rows that replace f's variables, 0 for the others.
function y = substituted_values(nf, ng, gx)
  y = [];
  grow = 0;
  for l = 1:size(nf, 1)
    a = nf(l, end);
    b = ng(l, 1);
    if a > 0 && b == a
      y = [y; gx(grow + (1:a))];
    else
      y = [y; zeros(a, 1)];
    end
    grow = grow + b;
  end
end

function check_against_evaluation()
  testrng('seed', 271828);
  for t = 1:60
    [nf, ng] = random_sizes(testrandi([1 3]), testrandi([1 2]));
    df = sort(testrandi([0 3], 1, 2));
    dg = sort(testrandi([0 2], 1, 2));
    D = max(df(2) * dg(2), 1);
    R = prod(sum(nf(:, 1:end - 1), 1));
    flen = nf(:, end);
    glen = ng(:, 2);
    ef = reduced_exponents(flen, df(1), df(2));
    eg = reduced_exponents(glen, dg(1), dg(2));
    eh = reduced_exponents(glen, 0, D);
    f = testrandn(R, size(ef, 1));
    g = testrandn(sum(ng(:, 1)), size(eg, 1));
    if mod(t, 3) == 0
      f = f + 1i * testrandn(size(f));
    end
    if mod(t, 4) == 0
      g = g + 1i * testrandn(size(g));
    end
    label = sprintf('case %d: nf=%s ng=%s df=%s dg=%s', t, mat2str(nf), mat2str(ng), ...
                    mat2str(df), mat2str(dg));
    [h, nh] = subst(f, nf, df, g, ng, dg, [0 D]);
    expect_equal(nh, [nf(:, 1:end - 1), ng(:, 2)], [label, ' size matrix']);
    % (A complex result may come back narrowed when its imaginary part is 0.)
    if ~iscomplex(f)
      expect_equal(iscomplex(h), false, [label, ' realness']);
    end
    gread = g;
    if ~iscomplex(f)
      gread = real(g);  % the real path reads g's real part only
    end
    for p = 1:3
      x = testrandn(sum(glen), 1);
      y = substituted_values(nf, ng, gread * monomial_values(eg, x));
      want = f * monomial_values(ef, y);
      got = h * monomial_values(eh, x);
      expect_close(got, want, [label, ' at a random point'], 1e-9);
    end
    % A cut result is the uncut one's columns of the degrees kept.
    d0 = testrandi([0 D]);
    d1 = testrandi([d0 D]);
    keep = sum(eh, 2) >= d0 & sum(eh, 2) <= d1;
    cut = subst(f, nf, df, g, ng, dg, [d0 d1]);
    expect_close(cut, h(:, keep), [label, sprintf(' cut to %d..%d', d0, d1)], 1e-12);
  end
end

% Equal values within tol, whether or not Octave has narrowed a complex
% array with zero imaginary parts to a real one.
function expect_close(a, b, label, tol)
  expect_equal(real(a), real(b), [label, ' (real part)'], tol);
  expect_equal(imag(a), imag(b), [label, ' (imaginary part)'], tol);
end
