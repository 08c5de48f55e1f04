function A = power_coefficients(a, alpha, D)
% A = power_coefficients(a, alpha, D): Taylor coefficients of (a + t)^alpha about
% t = 0, binom(alpha, j) * a^(alpha - j) for j = 0..D, one row per entry
% of the columns a and alpha (alpha may be one number). The caller has
% made sure that a ~= 0 unless alpha is an integer >= 0.
  b = cumprod([ones(size(alpha)), (alpha - (0:D - 1)) ./ (1:D)], 2);
  A = b .* a .^ (alpha - (0:D));
  A(b == 0) = 0;
end
