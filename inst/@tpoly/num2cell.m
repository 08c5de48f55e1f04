function C = num2cell(F, dims, varargin)
%NUM2CELL  Split a tpoly array (Taylor map) into a cell array of its entries.
%   C = num2cell(F) is the cell array of F's size with C{k} = F(k), each a
%   single-entry tpoly with F's sub-vectors and order. num2cell(F, 1)
%   gives the columns of F in a 1-by-q cell, num2cell(F, 2) the rows in a
%   p-by-1 cell, num2cell(F, [1 2]) F itself in a 1-by-1 cell, as for
%   numeric arrays.
%
%   Example
%     x = tpoly(2, 3);
%     c = num2cell([x, 2 * x]);     % 2-by-2 cell, c{1, 2} is 2*x1
%
%   See also ARRAYFUN, CAT, TPOLY.
  if nargin > 2
    arity('num2cell', nargin, 0, 2, 'num2cell(F) or num2cell(F, dims)');
  end
  p = F.sz(1);
  q = F.sz(2);
  if nargin < 2
    dims = [];
  elseif ~isnumeric(dims) || ~isreal(dims) || issparse(dims) || ~all(isfinite(dims(:))) || ...
         any(dims(:) < 1) || any(dims(:) ~= fix(dims(:)))
    error('polytrunc:num2cell:dims', ['num2cell: the dimensions must be positive integers, ', ...
          'as num2cell(F, 1) for the columns or num2cell(F, 2) for the rows.']);
  end
  whole = [any(dims == 1), any(dims == 2)];
  rows = (0:p - 1).' * q + (1:q);
  if whole(1)
    rp = {1:p};
  else
    rp = num2cell(1:p);
  end
  if whole(2)
    cq = {1:q};
  else
    cq = num2cell(1:q);
  end
  C = cell(numel(rp), numel(cq));
  for i = 1:numel(rp)
    for j = 1:numel(cq)
      r = rows(rp{i}, cq{j}).';
      G = F;
      G.c = F.c(r(:), :);
      G.sz = [numel(rp{i}), numel(cq{j})];
      C{i, j} = G;
    end
  end
end

%!test
%! x = tpoly (2, 3);
%! F = [x, 2 * x];
%! C = num2cell (F);
%! assert (size (C), [2 2]);
%! for k = 1:4
%!   assert (coeffs (C{k}), coeffs (F(k)));
%! end
%! R = num2cell (F, 2);
%! assert (size (R), [2 1]);
%! assert (coeffs (R{2}), coeffs (F(2, :)));
%! K = num2cell (F, 1);
%! assert (size (K), [1 2]);
%! assert (coeffs (K{2}), coeffs (2 * x));
%! assert (coeffs (num2cell (F, [1 2]){1}), coeffs (F));
%!error <positive integers> num2cell (tpoly (2, 1), 0)
