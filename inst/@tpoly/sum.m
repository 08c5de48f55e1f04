function S = sum(F, dim, varargin)
%SUM  Sum of the entries of a tpoly array (Taylor maps) along a dimension.
%   S = sum(F) of a tpoly vector is the 1x1 tpoly of the sum of its
%   entries; of a p-by-q matrix it is the 1-by-q row of the column sums,
%   as for numbers (along the first dimension whose size is not 1).
%   sum(F, dim) sums along dimension dim: dim = 1 gives the column sums,
%   dim = 2 the p-by-1 row sums, dim >= 3 gives F; sum(F, 'all') is the
%   1x1 sum of all entries. The sum of no entries
%   is the zero series (sum of a 0x0 tpoly: 1x1, as sum([]) = 0). The
%   order and sub-vectors are those of F.
%
%   Example
%     x = tpoly(2, 3);
%     char(sum([x(1), 2; x(2), x(1)^2]))    % the lines  x1 + x2  and  2 + x1^2
%
%   See also PROD, TRACE, PLUS, TPOLY.
  arity('sum', nargin, 1, 2, 'sum(F) or sum(F, dim)');
  if nargin < 2
    dim = [];
  end
  dim = reduce_dim(F, dim, 'sum', nargin >= 2);
  if dim > 2
    S = F;
    return
  end
  p = F.sz(1);
  q = F.sz(2);
  % rows(i, j) is the coefficient row of entry (i, j).
  rows = reshape(1:p * q, q, p).';
  if nargin < 2 && p == 0 && q == 0
    M = zeros(1, 0);
    sz = [1 1];
  elseif dim == 0
    M = ones(1, p * q);
    sz = [1 1];
  elseif dim == 1
    M = zeros(q, p * q);
    for j = 1:q
      M(j, rows(:, j)) = 1;
    end
    sz = [1 q];
  else
    M = zeros(p, p * q);
    for i = 1:p
      M(i, rows(i, :)) = 1;
    end
    sz = [p 1];
  end
  S = F;
  S.c = M * F.c;
  S.sz = sz;
end

%!test
%! % column sums, row sums, and a vector to one entry
%! x = tpoly (2, 2);
%! F = [x(1), 2; x(2), 3 * x(1) .* x(2)];
%! assert (coeffs (sum (F)), [0 1 1 0 0 0; 2 0 0 0 3 0]);
%! assert (size (sum (F)), [1 2]);
%! assert (coeffs (sum (F, 2)), [2 1 0 0 0 0; 0 0 1 0 3 0]);
%! assert (size (sum (F, 2)), [2 1]);
%! assert (coeffs (sum (x)), [0 1 1 0 0 0]);
%! assert (coeffs (sum (x.')), [0 1 1 0 0 0]);
%! assert (coeffs (sum (F, 3)), coeffs (F));
%! assert (coeffs (sum (F, 'all')), [2 1 1 0 3 0]);
%!test
%! % empty arrays as for numbers: sum of nothing is zero
%! x = tpoly (1, 1);
%! E = x([]);
%! assert (size (sum (E)), [1 1]);
%! assert (coeffs (sum (E)), [0 0]);
%! assert (size (sum (E, 1)), [1 0]);
%!error id=polytrunc:sum:dim sum (tpoly (2, 1), 0)
%!error id=polytrunc:sum:dim sum (tpoly (2, 1), 'rows')
