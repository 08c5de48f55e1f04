%COEFFS  Coefficient matrix, sub-vectors and order of a tpoly (Taylor map).
%   [C, n, D] = coeffs(F) returns the coefficient matrix C of F in the
%   layout of the compiled functions (one row per entry, the entries row by
%   row; ntrmsum(sum(n), 0, D) columns, degrees 0..D in the reduced order
%   of the sub-vectors n), the column n and the order D, so that
%   tpoly(C, n, D, size(F)) gives F back.
%
%   See also TPOLY, COEFF, TERMS.
function [C, n, D] = coeffs(F, varargin)
  if nargin ~= 1
    arity('coeffs', nargin, 1, 1, 'coeffs(F)');
  end
  C = F.c;
  n = F.n;
  D = F.d;
end

%!test
%! C = [1 2 0 0 0 5; 0 1i 0 3 0 0];
%! [C2, n, D] = coeffs (tpoly (C, 2, 2));
%! assert (C2, C);
%! assert (n, 2);
%! assert (D, 2);
