function r = norm(F, p, varargin)
%NORM  Euclidean norm of a tpoly vector (Taylor map) as a series: sqrt(sum(F.^2)).
%   r = norm(F) of a tpoly vector F (p-by-1 or 1-by-p) is the 1x1 tpoly
%   of the Taylor series of x -> norm(F(x)), truncated at the order of F,
%   so that a field written for numbers, such as r = norm(x(1:2)), runs on
%   tpoly values as well. norm(F, 2) and norm(F, 'fro') are the same.
%
%   For a real F this is sqrt(sum(F.^2)). For a complex F it is
%   sqrt(sum(F .* conj(F))), where conj(F) conjugates the coefficients:
%   the series of |F(x)| for real x, with real coefficients. It is not an
%   analytic function of the variables, so at complex points it differs
%   from norm(evaluate(F, x)); at real points it agrees with it.
%
%   The norm is smooth only where F is not 0: the constant part of F must
%   not be zero (the norm of an empty vector is the zero series). A matrix
%   norm, or another p, has no power series in the entries and is an
%   error; cnorm(F) measures the coefficients instead.
%
%   Example
%     x = tpoly(2, 4);
%     r = norm([3 + x(1); 4 + x(2)]);   % 5 + (3 x1 + 4 x2)/5 + ...
%     constant(r)                       % 5
%
%   See also CNORM, SQRT, SUM, TPOLY.
  arity('norm', nargin, 1, 2, 'norm(F) or norm(F, 2) with a tpoly vector F');
  if nargin == 2 && ~(isequal(p, 2) || (ischar(p) && strcmpi(p, 'fro')))
    error('polytrunc:norm:undefined', ['norm: only the Euclidean norm, norm(F) or norm(F, 2), ', ...
           'is a smooth function of the entries; use cnorm(F) for the size of the ', ...
           'coefficients, or norm(evaluate(F, x), p) at a point x.']);
  end
  sz = F.sz;
  if min(sz) > 1
    error('polytrunc:norm:undefined', ['norm: F is %dx%d; the norm of a matrix is not a power ', ...
          'series of its entries. Use norm(F(:)) for the Frobenius norm as a series, ', ...
          'cnorm(F) for the size of the coefficients, or norm(evaluate(F, x)) at a point.'], ...
          sz(1), sz(2));
  end
  r = F;
  r.sz = [1 1];
  ncols = size(F.c, 2);
  if isempty(F.c)
    r.c = zeros(1, ncols);
    return
  end
  if ncols == 1
    s = sum(abs(F.c) .^ 2, 1);
  else
    s = real(sum(tpolymul(F.c, conj(F.c), F.n, F.d), 1));
  end
  if s(1) == 0
    error('polytrunc:norm:zero', ['norm: F is 0 at x = 0, where the norm is not smooth and ', ...
          'has no Taylor series; expand about a point where F is not 0 (translate).']);
  end
  r.c = s;
  r = sqrt(r);
end

%!test
%! % |(3 + x1, 4 + x2)| at a point, to the truncation
%! x = tpoly (2, 6);
%! r = norm ([3 + x(1); 4 + x(2)]);
%! v = [0.01; -0.02];
%! assert (evaluate (r, v), norm ([3; 4] + v), 1e-13);
%! assert (constant (r), 5, 1e-15);
%!test
%! % complex entries: |1 + i x1| = sqrt(1 + x1^2) for real x1
%! x = tpoly (1, 4);
%! assert (coeffs (norm (1 + 1i * x)), [1 0 1/2 0 -1/8], 1e-15);
%! assert (coeffs (norm ([1 + x, 2])), coeffs (sqrt (5 + 2 * x + x .^ 2)), 1e-15);
%!error id=polytrunc:norm:undefined norm (1 + tpoly (zeros (4, 3), 2, 1, [2 2]))
%!error id=polytrunc:norm:undefined norm (1 + tpoly (2, 1), 1)
%!error id=polytrunc:norm:zero norm (tpoly (2, 3))
