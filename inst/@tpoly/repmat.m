function F = repmat(F, varargin)
%REPMAT  Repeat a tpoly array (Taylor map) in tiles: repmat(F, m, n).
%   repmat(F, m, n) or repmat(F, [m n]) is the (m*p)-by-(n*q) tpoly array
%   of m-by-n copies of the p-by-q array F, as for numeric arrays;
%   repmat(F, m) is repmat(F, m, m). The copies keep F's sub-vectors and
%   order.
%
%   Example
%     x = tpoly(2, 3);
%     G = repmat(x.', 2, 1)       % 2-by-2: [x1, x2; x1, x2]
%
%   See also RESHAPE, CAT, TPOLY.
  if ~isa(F, 'tpoly')
    error('polytrunc:repmat:operand', 'repmat: the sizes must be numbers, not a tpoly.');
  end
  sz = shape_args(varargin, 'repmat');
  p = F.sz(1);
  q = F.sz(2);
  R = repmat((0:p - 1).' * q + (1:q), sz(1), sz(2));
  F.c = F.c(reshape(R.', [], 1), :);
  F.sz = [sz(1) * p, sz(2) * q];
end

%!test
%! x = tpoly (2, 2);
%! G = repmat (x.', 2, 3);
%! assert (size (G), [2 6]);
%! for j = 1:6
%!   assert (coeffs (G(2, j)), coeffs (x(mod (j - 1, 2) + 1)));
%! end
%! assert (size (repmat (x, [1 2])), [2 2]);
%! assert (size (repmat (x, 0, 2)), [0 2]);
%! assert (size (repmat (x, 3)), [6 3]);
%!error <two dimensions> repmat (tpoly (2, 1), 2, 2, 2)
%!error <finite integers> repmat (tpoly (2, 1), Inf, 1)
