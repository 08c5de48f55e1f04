function [F, varargout] = subsref(F, s)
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

  % Every m-file or builtin call costs Octave 1.5-4 us, as much as the work on
  % a small map, so the common form, one entry of a vector, is served first
  % with the fewest calls: for a row or a column the linear index is the
  % coefficient row, and a selection of one entry is 1x1 whatever the index
  % looked like. Another kind of index, a chain of them or an index the rows
  % do not take fails inside the try, and the general path gives its answer or
  % its error. The general form indexes a numeric array of F's shape that
  % holds the coefficient row of each entry, for the rows and the shape (end,
  % masks and colons work as for numbers).
  try
    sub = s.subs;
    sz = F.sz;
    if s.type(2) == ')' && numel(sub) == 1 && (sz(1) == 1 || sz(2) == 1)
      c = F.c(sub{1}, :);
      if isrow(c)
        F.c = c;
        F.sz = [1 1];
        return
      end
    end
  catch
  end
  switch [s.type]
  case '()'
    F = select(F, F.sz, s.subs);
  otherwise
    if s(1).type(1) ~= '('
      error('polytrunc:subsref:index', ['subsref: a tpoly is indexed with (), as F(i) or ', ...
            'F(i,j); read its parts with coeffs(F), order(F), subvectors(F) or coeff(F, E).']);
    end
    F = subsref(select(F, F.sz, s(1).subs), s(2:end));
  end
end

function F = select(F, sz, sub)
  idx = (0:sz(1) - 1).' * sz(2) + (1:sz(2));
  try
    sel = idx(sub{:});
  catch
    index_error(sz(1), sz(2));
  end
  r = sel.';
  F.c = F.c(r(:), :);
  F.sz = size(sel);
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
%!test
%! % one entry of a column and of a row, by every form of index: entry k
%! % has constant part k
%! C = (1:3).' * [1 0 0] + [0 0 1];
%! for sz = {[3 1], [1 3]}
%!   F = tpoly (C, 2, 1, sz{1});
%!   for idx = {2, 3, logical([0 1]), [false false true], int8(2)}
%!     E = F(idx{1});
%!     k = double ((1:3)(idx{1}));
%!     assert (size (E), [1 1]);
%!     assert (coeffs (E), [k 0 1]);
%!   end
%!   assert (coeffs (F(end)), [3 0 1]);
%! end
%! % several entries of a column keep the orientation of the index rules
%! F = tpoly (C, 2, 1);
%! assert (size (F([1 3])), [2 1]);
%! assert (size (F([1 2; 3 1])), [2 2]);
%! assert (coeffs (F([3; 1])), C([3 1], :));
%! assert (size (tpoly (C(1, :), 2, 1)(':')), [1 1]);
%!error <F is 3x1> tpoly (3, 1)(4)
%!error <F is 1x3> tpoly (3, 1).'(0)
%!error <F is 3x1> tpoly (3, 1)(true (1, 4))
