function F = series(F, A)
  % F = series(F, A): entry k of F replaced by sum_j A(k, j+1) * R_k^j,
  % j = 0..D, where R_k is entry k without its constant part: the power
  % series with coefficients A(k, :) applied about the constant part.
  % Horner's rule: D - 1 products, each truncated at D (R_k^j has no term
  % below degree j, so nothing of degree <= D is lost).
  D = F.d;
  if D == 0
    F.c = A(:, 1);
    return
  end
  R = F.c;
  R(:, 1) = 0;
  n = F.n;
  c = R .* A(:, D + 1);
  c(:, 1) = A(:, D);
  for j = D - 1:-1:1
    c = tpolymul(R, c, n, D);
    c(:, 1) = c(:, 1) + A(:, j);
  end
  F.c = c;
end
