function H = integ(F, k, varargin)
%INTEG  Antiderivative of a Taylor map (truncated power series) in x_k.
%   H = integ(F, k) is the tpoly whose derivative by x_k is F and which
%   vanishes at x_k = 0, entry by entry, cut at the order D of F: the
%   terms of degree D of F would give degree D + 1 and are dropped.
%   H has the shape and sub-vectors of F.
%
%   Errors: polytrunc:integ:nottpoly, polytrunc:integ:index (k not an integer
%   from 1 to nvars(F)).
%
%   Example
%     F = tpoly([1 0 2 0 0 0], 2, 2);    % 1 + 2*x2
%     coeffs(integ(F, 1))               % x1 + 2*x1*x2: [0 1 0 0 2 0]
%
%   See also DERIV, JACOBIAN.
  if nargin > 2
    arity('integ', nargin, 0, 2, 'integ(F, k), k the index of the variable');
  end
  if nargin < 2
    error('polytrunc:integ:nargin', 'integ: call integ(F, k), k the index of the variable.');
  end
  H = shifted(F, k, 1, 'integ');
end

%!test
%! % Antiderivatives against the formula: F = 1 + x1*x2 - 4*x3^2 over
%! % (x1 | x2 x3), order 4; by x2: x2 + x1*x2^2/2 - 4*x2*x3^2, by x3:
%! % x3 + x1*x2*x3 - 4*x3^3/3.
%! x = [0.3 -1.2 2; 0.7 0.5 -1; 1.5 -0.25 0.1];
%! C = zeros (1, ntrmsum (3, 0, 4));
%! C(1) = 1; C(6) = 1; C(10) = -4;
%! F = tpoly (C, [1; 2], 4);
%! assert (evaluate (integ (F, 2), x), x(2,:) + x(1,:).*x(2,:).^2/2 - 4*x(2,:).*x(3,:).^2, 1e-14);
%! assert (evaluate (integ (F, 3), x), x(3,:) + x(1,:).*x(2,:).*x(3,:) - 4*x(3,:).^3/3, 1e-14);
%!test
%! % The derivative undoes it below the order, and the top degree is cut.
%! C = [1 2 3 4];                              % 1 + 2x + 3x^2 + 4x^3
%! F = tpoly (C, 1, 3);
%! assert (coeffs (integ (F, 1)), [0 1 1 1]);
%! assert (coeffs (deriv (integ (F, 1), 1)), [1 2 3 0]);
%!error <integer from 1 to 3> integ (tpoly ([2; 1], 2), 0)
