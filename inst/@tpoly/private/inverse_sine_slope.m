function A = inverse_sine_slope(a, D, op)
% A = inverse_sine_slope(a, D, op): the coefficients of t^1..t^D of
% asin(a + t), row by row: the integral of (1 - (a + t)^2)^(-1/2).
  K = numel(a);
  q = zeros(K, max(D, 3));
  q(:, 1) = 1 - a .^ 2;
  q(:, 2) = -2 * a;
  q(:, 3) = -1;
  if any(q(:, 1) == 0)
    error(['polytrunc:' op ':branch'], ['%s: an entry has constant part 1 or -1, where the ', ...
          'inverse sine and cosine have no Taylor series; expand about another point.'], op);
  end
  w = univariate_power(q(:, 1:max(D, 1)), -0.5);
  A = w(:, 1:D) ./ (1:D);
end
