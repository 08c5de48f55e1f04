function test_polprod()
  % polprod: the worked examples, the complex combinations, the size matrix
  % of the result, the messages in check order, and random cases against a
  % product written from the definitions (exponent vectors in reduced order).

  % Worked example 1: f = (x, 2x), g = (1 + x, 3), f*g = 7x + x^2.
  [h, nh] = polprod([1; 2], [1 2 1], 1, [1 1; 3 0], [2 1 1], [0 1], [1 2]);
  expect_equal(h, [7 1], 'example 1, d = [1 2]');
  expect_equal(nh, [1 1 1], 'example 1, nh');
  expect_equal(polprod([1; 2], [1 2 1], 1, [1 1; 3 0], [2 1 1], [0 1], 1), 7, 'example 1, d = 1');
  expect_equal(polprod([1; 2], [1 2 1], 1, [1 1; 3 0], [2 1 1], [0 1], 2), 1, 'example 1, d = 2');
  % Worked example 2: x of f's own sub-vector times y of g's own.
  [h, nh] = polprod(1, [1 1 1; 0 0 0], 1, 1, [1 1 0; 0 0 1], 1, 2);
  expect_equal(h, [0 1 0], 'example 2');
  expect_equal(nh, [1 1 1; 0 0 1], 'example 2, nh');
  % Constant matrices: the ordinary product, entries row by row.
  A = [1 2; 3 4]; B = [5 6 7; 8 9 10];
  h = polprod(reshape(A.', [], 1), [2 2 0], 0, reshape(B.', [], 1), [2 3 0], 0, 0);
  expect_equal(reshape(h, 3, 2).', A * B, 'constant matrices');

  % Complex combinations.
  expect_equal(polprod(1+2i, [1 1 1], 1, 3+4i, [1 1 1], 1, 2), -5+10i, 'f, g complex');
  expect_equal(polprod(1+2i, [1 1 1], 1, 3, [1 1 1], 1, 2), 3+6i, 'f complex, g real');
  expect_equal(polprod(1, [1 1 1], 1, 3+4i, [1 1 1], 1, 2), 3, 'f real, g complex');
  expect_equal(polprod([1 2i], [1 1 1], [0 1], [3 -1], [1 1], [0 1], [0 2]), [3, -1+6i, -2i], ...
               '(1 + 2i x)(3 - x)');

  % The result's size matrix, with 2 and 3 columns in ng; M = 0.
  [h, nh] = polprod(zeros(3, 1), [1 1 1; 2 0 0], 1, zeros(3, 2), [1 3 0; 0 0 2], 1, 1);
  expect_equal(nh, [1 3 1; 2 0 2], 'nh, 3 columns');
  expect_equal(size(h), [9 3], 'h of a 3x1 times 1x3');
  [h, nh] = polprod([1 2], [1 1 2.5; 0 0 0], 1, [1 1 1], [1 0; 0 3], 1, 1);
  expect_equal(nh, [1 2.5; 0 3], 'nh, 2 columns, copied as doubles');
  expect_equal(h, zeros(1, 5), 'degree 2 product, d = 1');
  for c = [3 2]
    [h, nh] = polprod(zeros(0, 1), zeros(0, 3), 0, zeros(0, 1), zeros(0, c), 0, [0 2]);
    expect_equal(size(h), [0 1], sprintf('M = 0, ng with %d columns', c));
    expect_equal(size(nh), [0 c], sprintf('M = 0, nh with %d columns', c));
  end
  expect_equal(polprod([1; 2], [1 2 1], 1, [1 1; 3 0], [2 1 1], [0 1], [3 4]), [0 0], ...
               'd0 above df1 + dg1');

  check_messages();
  check_random_cases();
end

function check_messages()
  pairing = ['ERROR: In polprod(f,nf,df,g,ng,dg,d), corresponding elements ', ...
             'of 3rd columns', char(10), 'of nf and ng must be equal or zero.'];
  sums = ['ERROR: In polprod(f,nf,df,g,ng,dg,d), 2nd col of nf and 1st col of ng', char(10), 'must have same sum.'];
  in = 'ERROR: In polprod(f,nf,df,g,ng,dg,d), ';
  base = {[1; 2], [1 2 1], 1, [1 1; 3 0], [2 1 1], [0 1], [1 2]};
  % Each case changes the arguments of example 1 so that the named check
  % fails first; a second change, where there is one, would fail later.
  cases = {
    {1, 'x'}, 'ERROR: Arguments of polprod must be numeric.';
    {2, int32([1 2 1]), 4, 'g'}, 'ERROR: Arguments of polprod must be double.';
    {3, sparse(1)}, 'ERROR: Arguments of polprod must not be sparse.';
    {2, [1 2], 5, [2 1 1 1]}, [in 'nf must have 3 columns.'];
    {5, [2 1 1 1], 2, [1 2 1; 0 0 0]}, [in 'ng must have 2 or 3 columns.'];
    {2, [1 2 1; 0 0 0], 3, [0 1 2]}, [in 'nf and ng must have same number of rows.'];
    {3, [0 1 2], 6, [0; 1]}, [in 'df must be 1x1 or 1x2.'];
    {6, [0; 1]}, [in 'dg must be 1x1 or 1x2.'];
    {7, zeros(1, 0)}, [in 'd must be 1x1 or 1x2.'];
    {2, [1 2 2; 0 5 0], 5, [2 1 3; 0 0 0]}, pairing;
    {2, [1 2 2.5], 5, [2 1 2.7]}, pairing;
    {2, [1 2 1; -1 0 2], 5, [2 1 1; 0 0 3], 3, [2 1]}, pairing;
    {5, [1 1 1], 3, [2 1]}, sums;
    {3, [2 1], 6, [-1 3]}, 'ERROR: In polprod(f,nf,[df0 df1],g,ng,dg,d), must have 0 <= df0 <= df1.';
    {6, [-1 3], 7, [NaN 2]}, 'ERROR: In polprod(f,nf,df,g,ng,[dg0 dg1],d), must have 0 <= dg0 <= dg1.';
    {7, [NaN 2]}, 'ERROR: In polprod(f,nf,df,g,ng,dg,[d0 d1]), must have 0 <= d0 <= d1.';
    {2, [-1 2 1], 3, [2 1]}, 'ERROR: In polprod(f,nf,[df0 df1],g,ng,dg,d), must have 0 <= df0 <= df1.';
    {2, [-1 2 1], 5, [2 -1 1]}, [in 'elements of nf must be >= 0.'];
    {2, [1 2 NaN], 5, [2 1 0]}, [in 'elements of nf must be >= 0.'];
    {5, [2 Inf 1]}, [in 'elements of ng must be < 2147483648.'];
    {3, [0 51], 2, [-1 2 1]}, [in 'elements of nf must be >= 0.'];
    % The counts the size tests are formed from, before them.
    {2, [2^31-1 2 1; 1 0 0], 5, [2 1 1; 0 0 0]}, [in 'f is too large.'];
    {1, 1, 2, [65536 65536 0], 5, [65536 1 0]}, [in 'f is too large.'];
    {1, zeros(1, 1), 2, [0 65536 0], 3, 0, 4, zeros(0, 0), 5, [65536 65536 0]}, [in 'g is too large.'];
    {2, [1 2 100], 3, [0 50], 5, [2 1 100]}, [in 'f is too large.'];
    % The sizes, before the capacities.
    {3, [0 51], 6, 51}, [in 'f should be 2 by 52, not 2 by 1.'];
    {2, [1 2 1; zeros(50, 2), ones(50, 1)], 5, [2 1 1; zeros(50, 2), ones(50, 1)]}, ...
      [in 'f should be 2 by 51, not 2 by 1.'];
    % The capacities: lists and variables, then degrees, then the sizes of the
    % work arrays. g = [1; 3] is g of example 1 over degree 0 or 51.
    {2, [1 2 1; zeros(50, 2), ones(50, 1)], 3, 0, 4, [1; 3], ...
     5, [2 1 1; zeros(50, 2), ones(50, 1)], 6, 0, 7, [0 51]}, [in 'f has more than 50 sub-vectors.'];
    {2, [1 2 0; zeros(50, 3)], 3, 0, 4, [1; 3], 5, [2 1 1; zeros(50, 2), ones(50, 1)], 6, 0}, ...
      [in 'g has more than 50 sub-vectors.'];
    {2, [1 2 1; zeros(25, 2), ones(25, 1); zeros(25, 3)], 3, 0, 4, [1; 3], ...
     5, [2 1 0; zeros(25, 3); zeros(25, 2), ones(25, 1)], 6, 0}, [in 'the result has more than 50 sub-vectors.'];
    {2, [1 2 60; 0 0 0], 3, 0, 4, [1; 3], 5, [2 1 0; 0 0 41], 6, 0, 7, [0 51]}, ...
      [in 'the result has more than 100 variables.'];
    {1, ones(2, 52), 3, [0 51], 4, [1; 3], 6, 51}, [in 'elements of df must be <= 50.'];
    {4, [1; 3], 6, 51}, [in 'elements of dg must be <= 50.'];
    {7, [0 51]}, [in 'elements of d must be <= 50.'];
    {1, 1, 2, [1 1 0; 0 0 0], 3, 0, 4, 1, 5, [1 1 0; 0 0 99], 6, 0, 7, [0 10]}, ...
      [in 'the result is too large.'];
    {1, ones(2, 6), 2, [2 1 3], 3, [0 2], 4, ones(1, 9), 5, [1 1 3], 6, [0 2]}, ...
      [in 'f should be 2 by 10, not 2 by 6.'];
    {4, ones(2, 3)}, [in 'g should be 2 by 2, not 2 by 3.'];
  };
  for k = 1:size(cases, 1)
    args = with_args(base, cases{k, 1});
    expect_error(@() polprod(args{:}), cases{k, 2});
  end
  expect_error(@() polprod(base{1:6}), 'ERROR: polprod requires 7 inputs.');
  expect_error(@() call_outputs(3, @polprod, base{:}), 'ERROR: polprod has only 2 outputs.');
end

function args = with_args(args, changes)
  for k = 1:2:numel(changes)
    args{changes{k}} = changes{k + 1};
  end
end

% ---------------------------------------------------------------------------
% The product from the definitions.

function h = slow_polprod(f, nf, df, g, ng, dg, d)
  % Every pair of columns of f and g whose product has a degree in d0..d1
  % adds the product of the two coefficient matrices at the product's column.
  a = nf(:, 3); b = ng(:, end); w = max(a, b);
  p = sum(nf(:, 1)); q = sum(nf(:, 2));
  if size(ng, 2) == 3
    r = sum(ng(:, 2));
  else
    r = 1;
  end
  start = [0; cumsum(w)];
  fpos = []; gpos = [];
  for i = 1:size(nf, 1)
    fpos = [fpos, start(i) + (1:a(i))];
    gpos = [gpos, start(i) + (1:b(i))];
  end
  nv = sum(w);
  Ef = reduced_exponents(a, df(1), df(end));
  Eg = reduced_exponents(b, dg(1), dg(end));
  Eh = reduced_exponents(w, d(1), d(end));
  if ~iscomplex(f)
    g = real(g);
  end
  h = zeros(p * r, size(Eh, 1));
  for i = 1:size(Ef, 1)
    ef = zeros(1, nv);
    ef(fpos) = Ef(i, :);
    Fi = reshape(f(:, i), q, p).';
    for j = 1:size(Eg, 1)
      e = ef;
      e(gpos) = e(gpos) + Eg(j, :);
      if sum(e) < d(1) || sum(e) > d(end)
        continue;
      end
      col = find(all(Eh == e, 2));
      P = Fi * reshape(g(:, j), r, q).';
      h(:, col) = h(:, col) + reshape(P.', [], 1);
    end
  end
end

% Integer coefficients in -4..4, or in +-(1..4) when nonzero is true.
function x = random_coefficients(m, n, makecomplex, nonzero)
  if nonzero
    x = (2 * testrandi([0 1], m, n) - 1) .* testrandi(4, m, n);
  else
    x = testrandi([-4 4], m, n);
  end
  if makecomplex
    x = complex(x, testrandi([-4 4], m, n));
  end
end

% Random cases against the product from the definitions. Every second case
% "reaches": q = 1, a factor without variables starts at degree 0, d holds
% the lowest degree df(1) + dg(1) of the product, and no real part of a
% coefficient is zero. The lowest-degree parts of f(i) and g(k) are then
% non-zero, so is their product (polynomials have no zero divisors), and
% so is that case's result: half of the cases test non-zero products.
function check_random_cases()
  testrng('seed', 20240601);
  for t = 1:120
    reaching = mod(t, 2) == 0;
    M = testrandi(3);
    twocols = testrng() < 0.5;
    p = testrandi(3); q = testrandi(3); r = testrandi(3);
    if twocols
      r = 1;
    end
    if reaching
      q = 1;
    end
    pc = accumarray(testrandi(M, p, 1), 1, [M 1]);
    qc = accumarray(testrandi(M, q, 1), 1, [M 1]);
    rc = accumarray(testrandi(M, r, 1), 1, [M 1]);
    a = zeros(M, 1); b = zeros(M, 1); nv = 0;
    for i = 1:M
      k = testrandi(3) * (nv < 5);
      switch testrandi(4)
        case 1  % shared
          a(i) = k; b(i) = k;
        case 2  % f only
          a(i) = k;
        case 3  % g only
          b(i) = k;
      end
      nv = nv + max(a(i), b(i));
    end
    nf = [pc qc a];
    if twocols
      ng = [qc b];
    else
      ng = [qc rc b];
    end
    % result ranges around the degrees the product reaches, some cut by them
    df = testrandi([0 2]) + [0 testrandi([0 1])];
    dg = testrandi([0 2]) + [0 testrandi([0 1])];
    d = max(0, df(1) + dg(1) - 1 + testrandi([0 2])) + [0 testrandi([0 2])];
    if reaching
      df(1) = df(1) * any(a);
      dg(1) = dg(1) * any(b);
      lowest = df(1) + dg(1);
      d = [max(0, lowest - testrandi([0 1])), lowest + testrandi([0 2])];
    end
    d(2) = min(d(2), 5);
    f = random_coefficients(p * q, size(reduced_exponents(a, df(1), df(2)), 1), testrng() < 0.5, ...
                            reaching);
    g = random_coefficients(q * r, size(reduced_exponents(b, dg(1), dg(2)), 1), testrng() < 0.5, ...
                            reaching);
    label = sprintf('case %d: nf = %s, ng = %s, df = %s, dg = %s, d = %s, f %s, g %s', t, ...
                    mat2str(nf), mat2str(ng), mat2str(df), mat2str(dg), mat2str(d), ...
                    ifelse_text(iscomplex(f)), ifelse_text(iscomplex(g)));
    h = polprod(f, nf, df, g, ng, dg, d);
    expected = slow_polprod(f, nf, df, g, ng, dg, d);
    if reaching && ~all(any(expected ~= 0, 2))
      error('test_polprod:vacuous', '%s: a reaching case has a zero entry of the product', label);
    end
    expect_equal(size(h), size(expected), label);
    expect_equal(real(h), real(expected), [label ', real part']);
    expect_equal(imag(h), imag(expected), [label ', imaginary part']);
    if ~iscomplex(f) && iscomplex(h)
      error('test_polprod:complex', '%s: a real f gave a complex h', label);
    end
  end
end

function s = ifelse_text(iscomplexvalue)
  if iscomplexvalue
    s = 'complex';
  else
    s = 'real';
  end
end
