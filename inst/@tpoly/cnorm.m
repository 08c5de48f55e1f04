function c = cnorm(F, how, varargin)
%CNORM  Coefficient norm of a tpoly (Taylor map): the largest absolute coefficient.
%   c = cnorm(F) is the largest absolute value of the coefficients of all
%   entries of F (0 for an empty F or the zero series): a size of the map
%   for tolerances and convergence checks, as in cnorm(F - G) <= tol.
%   c = cnorm(F, 'deg') is the 1-by-(D+1) row of the largest absolute
%   coefficient of each degree 0..D over all entries of F, D = order(F),
%   which shows how fast a series decays.
%
%   Example
%     x = tpoly(1, 4);
%     cnorm(exp(2 * x))          % 2, the coefficient of x1 and of x1^2
%     cnorm(exp(2 * x), 'deg')   % [1 2 2 4/3 2/3]
%
%   See also CHOP, NORM, PART, TPOLY.
  arity('cnorm', nargin, 1, 2, 'cnorm(F) or cnorm(F, ''deg'')');
  if nargin < 2
    c = max([0; abs(F.c(:))]);
    return
  end
  if ~ischar(how) || ~strcmp(how, 'deg')
    error('polytrunc:cnorm:option', ['cnorm: the option is ''deg'', as in cnorm(F, ''deg''), ', ...
          'for the largest coefficient of each degree.']);
  end
  N = sum(F.n);
  c = zeros(1, F.d + 1);
  a = max([zeros(1, size(F.c, 2)); abs(F.c)], [], 1);
  first = 1;
  for k = 0:F.d
    last = ntrmsum(N, 0, k);
    c(k + 1) = max([0, a(first:last)]);
    first = last + 1;
  end
end

%!test
%! x = tpoly (1, 4);
%! assert (cnorm (exp (2 * x)), 2, 1e-15);
%! assert (cnorm (exp (2 * x), 'deg'), [1 2 2 4/3 2/3], 1e-15);
%! y = tpoly ([2; 1], 2);
%! assert (cnorm ([y(1) - 3i * y(2) .* y(3); 0.5]), 3);
%! assert (cnorm ([y(1) - 3i * y(2) .* y(3); 0.5], 'deg'), [0.5 1 3]);
%! assert (cnorm (y([])), 0);
%!error id=polytrunc:cnorm:option cnorm (tpoly (1, 1), 'max')
