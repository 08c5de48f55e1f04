function H = deriv(F, k, varargin)
%DERIV  Partial derivative of a Taylor map (truncated power series) by x_k.
%   H = deriv(F, k) is the tpoly of dF/dx_k, entry by entry, with the shape,
%   sub-vectors and order D of F. Its degree-D terms are zero: they would
%   come from terms of degree D + 1 of F, which the truncation dropped.
%
%   Errors: polytrunc:deriv:nottpoly, polytrunc:deriv:index (k not an integer
%   from 1 to nvars(F)).
%
%   Example
%     F = tpoly([0 0 0 0 1 0], 2, 2);    % x1*x2
%     coeffs(deriv(F, 1))               % x2: [0 0 1 0 0 0]
%
%   See also INTEG, JACOBIAN, LIE.
  if nargin > 2
    arity('deriv', nargin, 0, 2, 'deriv(F, k), k the index of the variable');
  end
  if nargin < 2
    error('polytrunc:deriv:nargin', 'deriv: call deriv(F, k), k the index of the variable.');
  end
  H = shifted(F, k, -1, 'deriv');
end

%!test
%! % F = 3 + x1^2*x2 - 2*x2^3 + x1*x3 over (x1 x2 | x3), order 3, against
%! % the derivatives of its formula at a few points.
%! x = [0.3 -1.2 2; 0.7 0.5 -1; 1.5 -0.25 0.1];
%! C = zeros (1, ntrmsum (3, 0, 3));
%! C(1) = 3; C(12) = 1; C(14) = -2; C(8) = 1;
%! F = tpoly (C, [2; 1], 3);
%! f1 = 2*x(1,:).*x(2,:) + x(3,:);
%! f2 = x(1,:).^2 - 6*x(2,:).^2;
%! f3 = x(1,:);
%! assert (evaluate (deriv (F, 1), x), f1, 1e-14);
%! assert (evaluate (deriv (F, 2), x), f2, 1e-14);
%! assert (evaluate (deriv (F, 3), x), f3, 1e-14);
%!test
%! % Complex coefficients stay complex; order 0 has no derivative left.
%! assert (coeffs (deriv (tpoly ([0 2i 0], 1, 2), 1)), [2i 0 0]);
%! assert (coeffs (deriv (tpoly (5, 1, 0), 1)), 0);
%!error <integer from 1 to 2> deriv (tpoly (2, 3), 3)
%!error <integer from 1 to 2> deriv (tpoly (2, 3), 1.5)
