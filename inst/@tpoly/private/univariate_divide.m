function w = univariate_divide(u, v)
% w = univariate_divide(u, v): row by row, the coefficients of the power series
% u(t) / v(t) in t up to the length of u; v(:, 1) must be non-zero.
  w = zeros(size(u));
  if isempty(u)
    return
  end
  w(:, 1) = u(:, 1) ./ v(:, 1);
  for k = 2:size(u, 2)
    w(:, k) = (u(:, k) - sum(v(:, 2:k) .* w(:, k - 1:-1:1), 2)) ./ v(:, 1);
  end
end
