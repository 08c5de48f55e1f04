function V = coeff(F, E, varargin)
%COEFF  Coefficients of a tpoly (Taylor map) by exponents.
%   V = coeff(F, E): E is a K-by-N matrix, one row of exponents per term
%   (N = nvars(F); row [2 1 0] is x1^2*x2); V is numel(F)-by-K, V(i, k)
%   the coefficient of term k in entry i of F(:). The degree of each row
%   must not exceed order(F).
%
%   Example
%     x = tpoly(2, 3);
%     F = [1 + 2*x(1) - 3*x(1)^2*x(2); x(2)];
%     coeff(F, [0 0; 2 1])       % [1 -3; 0 0]
%
%   See also SETCOEFF, TERMS, COEFFS, TPOLY.
  if nargin ~= 2
    arity('coeff', nargin, 2, 2, 'coeff(F, E), E the exponent rows (one per term)');
  end
  loc = columns_of(F, E, 'coeff');
  p = F.sz(1);
  q = F.sz(2);
  rows = (0:p - 1).' * q + (1:q);
  V = F.c(rows, loc);
end

%!test
%! % 1 + 2 x1 - 3 x1^2 x2 over sub-vectors [1; 1]
%! x = tpoly ([1; 1], 3);
%! F = 1 + 2 * x(1) - 3 * x(1) .^ 2 .* x(2);
%! assert (coeff (F, [0 0; 1 0; 2 1; 1 2; 0 3]), [1 2 -3 0 0]);
%!test
%! % entries in the order of F(:): down the columns
%! F = tpoly ([1 0; 2 0; 3 0; 4 0], 1, 1, [2 2]);
%! assert (coeff (F, 0), [1; 3; 2; 4]);
%!error <degree above the order> coeff (tpoly (2, 2), [2 1])
%!error <one row of 2 exponents> coeff (tpoly (2, 2), [1 0 0])
%!test
%! % without variables an exponent row has no columns and names the constant
%! F = tpoly ([1; 2], [], 3);
%! assert (coeff (F, zeros (1, 0)), [1; 2]);
%! assert (coeff (tpoly (5, [0; 0], 2), zeros (2, 0)), [5 5]);
%!error <one row of 2 exponents> coeff (tpoly (2, 2), [Inf 0])
