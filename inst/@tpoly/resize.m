function F = resize(F, varargin)
%RESIZE  Resize a tpoly array (Taylor map), cutting or padding with zeros.
%   resize(F, m, n) or resize(F, [m n]) is the m-by-n tpoly array whose
%   entry (i, j) is F(i, j) where F has one and the zero polynomial
%   elsewhere, as resize does for numeric arrays; resize(F, m) is
%   resize(F, m, m). The entries keep F's sub-vectors and order.
%
%   Example
%     x = tpoly(2, 3);
%     G = resize(x, 3, 1)         % [x1; x2; 0]
%
%   See also RESHAPE, REPMAT, TPOLY.
  if ~isa(F, 'tpoly')
    error('polytrunc:resize:operand', 'resize: the sizes must be numbers, not a tpoly.');
  end
  sz = shape_args(varargin, 'resize');
  p = F.sz(1);
  q = F.sz(2);
  % Row numbers of F's entries in the new shape, 0 for the new zeros.
  R = zeros(sz);
  i = 1:min(p, sz(1));
  j = 1:min(q, sz(2));
  R(i, j) = (i.' - 1) * q + j;
  r = reshape(R.', [], 1);
  c = zeros(numel(r), size(F.c, 2));
  c(r > 0, :) = F.c(r(r > 0), :);
  F.c = c;
  F.sz = sz;
end

%!test
%! F = tpoly ((1:6).', 1, 0, [2 3]);
%! assert (constant (resize (F, 3, 2)), [1 2; 4 5; 0 0]);
%! assert (constant (resize (F, [1 4])), [1 2 3 0]);
%! assert (size (resize (F, 0)), [0 0]);
%!error <finite integers> resize (tpoly (2, 1), -1, 2)
