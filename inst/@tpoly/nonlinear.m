function F = nonlinear(F, varargin)
%NONLINEAR  Nonlinear part of a tpoly (Taylor map): F without its constant and linear terms.
%   N = nonlinear(F) keeps the terms of degrees 2..order(F) of every entry
%   of F, so that F = constant part + linear part + nonlinear(F); of an
%   order below 2 it is the zero series. N has the size, order and
%   sub-vectors of F.
%
%   Example
%     x = tpoly(2, 3);
%     char(nonlinear(1 + x(1) - x(1)*x(2)))   % -x1*x2
%
%   See also PART, LINEAR, CONSTANT, TPOLY.
  arity('nonlinear', nargin, 1, 1, 'nonlinear(F)');
  N = sum(F.n);
  F.c(:, 1:min(size(F.c, 2), N + 1)) = 0;
end

%!test
%! x = tpoly (2, 3);
%! F = [1 + x(1) - x(1) .* x(2); 2 * x(2) + x(2) .^ 3];
%! assert (coeffs (nonlinear (F)), coeffs ([-x(1) .* x(2); x(2) .^ 3]));
%! assert (coeffs (nonlinear (tpoly (2, 1))), zeros (2, 3));
