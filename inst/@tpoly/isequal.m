function tf = isequal(A, B, varargin)
%ISEQUAL  True if tpoly values (Taylor maps) are identical: size, order, sub-vectors, coefficients.
%   tf = isequal(A, B) is one logical: true when A and B are both tpoly
%   with the same size, the same order, the same sub-vectors and equal
%   coefficients (a complex coefficient with imaginary part 0 equals the
%   real one). It is false, never an error, for any other pair: different
%   orders, sub-vectors or sizes, or a tpoly and a number (compare
%   constant(F) with the number instead). isequal(A, B, C, ...) is true
%   when all are equal. For a comparison entry by entry, at the smaller
%   order, use F == G.
%
%   Example
%     x = tpoly(2, 3);
%     isequal(x(1) + x(2), x(2) + x(1))   % true
%     isequal(x, tpoly(2, 4))             % false: the orders differ
%
%   See also EQ, NE, TPOLY.
  if nargin < 2
    error('polytrunc:isequal:nargin', 'isequal: give two or more values to compare.');
  end
  tf = identical(A, B);
  for k = 1:numel(varargin)
    if ~tf
      return
    end
    tf = identical(A, varargin{k});
  end
end

function tf = identical(A, B)
  tf = false;
  if ~isa(A, 'tpoly') || ~isa(B, 'tpoly')
    return
  end
  if A.d ~= B.d || numel(A.n) ~= numel(B.n) || any(A.n ~= B.n) || any(A.sz ~= B.sz) || ...
     any(size(A.c) ~= size(B.c))
    return
  end
  tf = all(A.c(:) == B.c(:));
end

%!test
%! x = tpoly (2, 3);
%! assert (isequal (x(1) + x(2), x(2) + x(1)));
%! assert (isequal (x, x, x));
%! assert (! isequal (x, x, x(1)));
%! assert (! isequal (x, tpoly (2, 4)));
%! assert (! isequal (x, tpoly ([1; 1], 3)));
%! assert (! isequal (x(1) - x(1), 0));
%! assert (! isequal (x, x.'));
%! assert (isequal (x + 0i, x));
%!error id=polytrunc:isequal:nargin isequal (tpoly (1, 1))
