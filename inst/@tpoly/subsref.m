%SUBSREF  Indexing of a tpoly array (Taylor map): F(i), F(i,j), F(:,k).
%   F(i) and F(i,j) select entries as for a numeric array of F's size
%   (linear indices run down the columns, logical masks and end work), and
%   give a tpoly with the same sub-vectors and order.
%   A linear index reads F(:), column after column.
%
%   Example
%     x = tpoly(2, 2);
%     F = [x(1), x(2); 1 + x(1), 2];
%     char(F(2))                 % 1 + x1
%     char(F(:, 2))              % x2; 2
%
%   See also SUBSASGN, END, RESHAPE, TPOLY.
function varargout = subsref(F, s)
  % The numeric array idx of F's shape holds the coefficient row of each
  % entry; indexing it selects the rows and gives the shape. Operators
  % rather than function calls: each call costs Octave more than the work.
  if s(1).type(1) ~= '('
    error('polytrunc:subsref:index', ['subsref: a tpoly is indexed with (), as F(i) or ', ...
          'F(i,j); read its parts with coeffs(F), order(F), subvectors(F) or coeff(F, E).']);
  end
  q = F.sz(2);
  idx = (0:F.sz(1) - 1).' * q + (1:q);
  try
    sel = idx(s(1).subs{:});
    r = sel.';
  catch
    index_error(F.sz(1), q);
  end
  F.c = F.c(r(:), :);
  F.sz = size(sel);
  if numel(s) > 1
    F = subsref(F, s(2:end));
  end
  varargout{1} = F;
end

function index_error(p, q)
  error('polytrunc:subsref:index', ['subsref: F is %dx%d; index it with positive integers ', ...
        'or logical masks within that size, one or two of them.'], p, q);
end

%!test
%! % entries of a 2x3 array: row k of coeffs holds entry (floor(k/3)+1, mod(k,3)+1)
%! C = (1:6).' * [1 0 0] + [0 1 0];
%! F = tpoly (C, 2, 1, [2 3]);
%! assert (constant (F(2, 3)), 6);
%! assert (constant (F(4)), 5);
%! assert (constant (F(:, 2)), [2; 5]);
%! assert (constant (F(end, [true false true])), [4 6]);
%! assert (constant (F(:)), [1; 4; 2; 5; 3; 6]);
%! assert (size (F([])), [0 0]);
%!error <index it with positive integers> tpoly (2, 1)(1.5)
%!error <F is 2x1> tpoly (2, 1)(3)
%!error <indexed with \(\)> tpoly (2, 1).c
