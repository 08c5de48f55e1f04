function F = setcoeff(F, E, V, varargin)
%SETCOEFF  Set coefficients of a tpoly (Taylor map) by exponents.
%   F = setcoeff(F, E, V): E is a K-by-N matrix of exponent rows (as for
%   coeff), V the numel(F)-by-K new coefficients (entries in the order of
%   F(:)), or one number for all of them. The degree of each row must not
%   exceed order(F).
%   A matrix-shaped F keeps its shape.
%
%   Example
%     x = tpoly(2, 2);
%     F = setcoeff(x, [1 1], [5; 6]);
%     char(F)                    % x1 + 5*x1*x2; x2 + 6*x1*x2
%
%   See also COEFF, TERMS, TPOLY.
  if nargin ~= 3
    arity('setcoeff', nargin, 3, 3, 'setcoeff(F, E, V), E the exponent rows, V their coefficients');
  end
  loc = columns_of(F, E, 'setcoeff');
  m = F.sz(1) * F.sz(2);
  if ~(isnumeric(V) || islogical(V)) || ~(isscalar(V) || isequal(size(V), [m numel(loc)]))
    error('polytrunc:setcoeff:values', ['setcoeff: V must be a number or %d-by-%d (one row ', ...
          'per entry of F, one column per exponent row of E).'], m, numel(loc));
  end
  rows = (0:F.sz(1) - 1).' * F.sz(2) + (1:F.sz(2));
  F.c(rows, loc) = full(double(V));
end

%!test
%! x = tpoly (2, 2);
%! F = setcoeff (x(1), [1 1; 0 0], [5 2i]);
%! assert (coeffs (F), [2i 1 0 0 5 0]);
%! G = setcoeff (tpoly (zeros (4, 6), 2, 2, [2 2]), [0 2], [1; 2; 3; 4]);
%! assert (coeff (G, [0 2]), [1; 2; 3; 4]);
%!error <V must be a number or 1-by-2> setcoeff (tpoly (1, 2), [1; 2], [1 2 3])
%!test
%! F = setcoeff (tpoly ([1; 2], 0, 3), zeros (1, 0), [7; 8]);
%! assert (constant (F), [7; 8]);
%! assert (coeffs (setcoeff (tpoly (1, 1), 1, true)), [0 1]);
