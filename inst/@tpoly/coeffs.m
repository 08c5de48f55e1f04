function [C, n, D] = coeffs(F, varargin)
%COEFFS  Coefficient matrix, sub-vectors and order of a tpoly (Taylor map).
%   [C, n, D] = coeffs(F) returns the coefficient matrix C of F in the
%   layout of the compiled functions (one row per entry, the entries row by
%   row; ntrmsum(sum(n), 0, D) columns, degrees 0..D in the reduced order
%   of the sub-vectors n), the column n and the order D, so that
%   tpoly(C, n, D, size(F)) gives F back.
%   For a matrix-shaped F the rows of C are the entries row by row: the
%   only place besides tpoly(C, n, D, [p q]) not in the order of F(:).
%
%   Example
%     x = tpoly(1, 2);
%     [C, n, D] = coeffs(1 + 2*x)   % C = [1 2 0], n = 1, D = 2
%     y = tpoly(2, 1);
%     coeffs([y(1), 1; 2, y(2)])    % [0 1 0; 1 0 0; 2 0 0; 0 0 1]
%
%   See also TPOLY, COEFF, TERMS.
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
