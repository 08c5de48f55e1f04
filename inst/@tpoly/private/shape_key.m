function k = shape_key(n, d)
% k = shape_key(n, d): one number naming the order d and the sub-vectors n
% of a tpoly, kept in its field k (by the constructor and with_order), so
% that the fast paths of the operators see whether two operands pair up
% with one comparison. The digits in base 128 are d, numel(n) and the
% lengths n(i) (d <= 50 and n(i) <= 100 fit a digit); up to 5 sub-vectors
% the number is below 2^49, exact and different for every (n, d). Beyond,
% k is NaN, which equals nothing, so that such operands take the general
% path and its checks.
  m = numel(n);
  if m <= 5
    k = d + 128 * m + sum(n(:).' .* 128 .^ (2:m + 1));
  else
    k = NaN;
  end
end
