function h = tpolymul(f, g, n, D)
  % h = tpolymul(f, g, n, D): row k of h is the product of the polynomials
  % f(k,:) and g(k,:) over degrees 0..D (one of f and g may have a single
  % row, paired with every row of the other). A slow stand-in, one polprod
  % per row, for the compiled function of the same name while that is not
  % yet built; complex when f or g is.
  K = max(rows(f), rows(g));
  m = numel(n);
  sm = [[1; zeros(m - 1, 1)], [1; zeros(m - 1, 1)], n(:)];
  if m == 0
    sm = zeros(0, 3);
  end
  h = zeros(K, columns(f));
  for k = 1:K
    a = f(min(k, rows(f)), :);
    b = g(min(k, rows(g)), :);
    re = polprod(a, sm, [0 D], real(b), sm, [0 D], [0 D]);
    im = polprod(a, sm, [0 D], imag(b), sm, [0 D], [0 D]);
    h(k, :) = re + 1i * im;
  end
end
