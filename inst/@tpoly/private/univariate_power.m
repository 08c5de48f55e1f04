function w = univariate_power(q, beta)
% w = univariate_power(q, beta): row by row, the coefficients of q(t)^beta up to
% the length of q, from q w' = beta q' w: k q0 w_k is the sum over
% j = 1..k of ((beta + 1) j - k) q_j w_(k-j). q(:, 1) must be non-zero.
  w = zeros(size(q));
  w(:, 1) = q(:, 1) .^ beta;
  for k = 1:size(q, 2) - 1
    j = 1:k;
    w(:, k + 1) = sum(((beta + 1) * j - k) .* q(:, j + 1) .* w(:, k - j + 1), 2) ./ (k * q(:, 1));
  end
end
