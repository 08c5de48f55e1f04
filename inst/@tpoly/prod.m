function P = prod(F, dim, varargin)
%PROD  Product of the entries of a tpoly array (Taylor maps) along a dimension.
%   P = prod(F) of a tpoly vector is the 1x1 tpoly of the product of its
%   entries, truncated at the order of F; of a p-by-q matrix it is the
%   1-by-q row of the column products, as for numbers (along the first
%   dimension whose size is not 1). prod(F, dim) multiplies along
%   dimension dim: dim = 1 the columns, dim = 2 the rows (p-by-1), dim >= 3
%   gives F; prod(F, 'all') is the 1x1 product of all entries. The
%   product of no entries is the series 1 (prod of a 0x0
%   tpoly: 1x1, as prod([]) = 1).
%
%   Example
%     x = tpoly(2, 3);
%     char(prod(1 + x))          % 1 + x1 + x2 + x1*x2
%
%   See also SUM, TIMES, DET, TPOLY.
  arity('prod', nargin, 1, 2, 'prod(F) or prod(F, dim)');
  if nargin < 2
    dim = [];
  end
  dim = reduce_dim(F, dim, 'prod', nargin >= 2);
  if dim > 2
    P = F;
    return
  end
  p = F.sz(1);
  q = F.sz(2);
  rows = reshape(1:p * q, q, p).';
  if (nargin < 2 && p == 0 && q == 0) || dim == 0
    rows = reshape(rows, [], 1);
  elseif dim == 2
    rows = rows.';
  end
  % Column j of rows lists the factors of result entry j, one per row.
  [m, r] = size(rows);
  c = zeros(r, size(F.c, 2));
  c(:, 1) = 1;
  for k = 1:m
    c = row_product(c, F.c(rows(k, :), :), F.n, F.d);
  end
  P = F;
  P.c = c;
  if dim <= 1
    P.sz = [1 r];
  else
    P.sz = [r 1];
  end
end

%!test
%! % (1 + x1)(1 + x2) and the column products of a matrix
%! x = tpoly (2, 2);
%! assert (coeffs (prod (1 + x)), [1 1 1 0 1 0]);
%! F = [x(1), 2; 1 + x(2), 1i];
%! assert (coeffs (prod (F)), [0 1 0 0 1 0; 2i 0 0 0 0 0]);
%! assert (coeffs (prod (F, 2)), [0 2 0 0 0 0; 1i 0 1i 0 0 0]);
%! assert (coeffs (prod (F, 3)), coeffs (F));
%! assert (coeffs (prod (F, 'all')), [0 2i 0 0 2i 0]);
%!test
%! % truncation at the order, and the empty product
%! x = tpoly (1, 2);
%! assert (coeffs (prod ([x, x, 1 + x])), [0 0 1]);
%! assert (coeffs (prod (x([]))), [1 0 0]);
%! assert (size (prod (x([]), 2)), [0 1]);
%!error id=polytrunc:prod:dim prod (tpoly (2, 1), 1.5)
