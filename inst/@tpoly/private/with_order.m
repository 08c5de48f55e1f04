function F = with_order(F, d, n)
% F = with_order(F, d[, n]): F with the order d (and the sub-vectors n),
% its field k (see shape_key) kept with them: every method that changes a
% tpoly's order or sub-vectors goes through here.
  if nargin > 2
    F.n = n;
  end
  F.d = d;
  F.k = shape_key(F.n, d);
end
