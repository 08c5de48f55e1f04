function H = translate(F, a, varargin)
%TRANSLATE  Re-expansion of a Taylor map (truncated power series) about a point.
%   H = translate(F, a) is the tpoly of x -> F(a + x): F expanded about the
%   point a (a numeric vector of nvars(F) finite values, real or complex),
%   with the shape, sub-vectors and order of F, each entry F(i,j)
%   re-expanded. F is a polynomial, so H is exact: evaluate(H, x) =
%   evaluate(F, a + x). translate(H, -a) gives F back.
%
%   Errors: polytrunc:translate:nottpoly (F not a tpoly),
%   polytrunc:translate:point (a not a vector of nvars(F) numbers),
%   polytrunc:translate:nonfinite (NaN or Inf in a).
%
%   Example
%     x = tpoly(1, 2);
%     coeffs(translate(x^2, 3))        % (3 + x)^2 = 9 + 6x + x^2: [9 6 1]
%
%   See also COMPOSE, EVALUATE.
  if nargin > 2
    arity('translate', nargin, 0, 2, 'translate(F, a), a the point');
  end
  if nargin < 2
    error('polytrunc:translate:nargin', 'translate: call translate(F, a), a the point.');
  end
  if ~isa(F, 'tpoly')
    error('polytrunc:translate:nottpoly', 'translate: F must be a tpoly, as from tpoly(n, D).');
  end
  N = sum(F.n);
  if ~isnumeric(a) || (~isvector(a) && ~isempty(a)) || numel(a) ~= N
    error('polytrunc:translate:point', ['translate: a must be a numeric vector of %d values, ', ...
          'one per variable of F.'], N);
  end
  if ~all(isfinite(a(:)))
    error('polytrunc:translate:nonfinite', ['translate: the point a has NaN or Inf entries; ', ...
          'give a finite point.']);
  end
  a = full(double(a(:)));
  if N == 0 || size(F.c, 1) == 0 || ~any(a)
    H = F;
    return
  end
  f = as_outer(F.c, a);
  % The inner map a + x is linear, over its degrees 0..1, so no term of F
  % is lost to the truncation.
  nf = size_matrix(F);
  h = subst(f, nf, [0 F.d], [a, eye(N)], [F.n, F.n], [0 1], [0 F.d]);
  H = F;
  H.c = h;
end

%!test
%! % F = x1^2*x2 - x2 + 2 over (x1 | x2), order 3, about a = (1, -2).
%! C = zeros (1, 10); C(1) = 2; C(3) = -1; C(8) = 1;
%! F = tpoly (C, [1; 1], 3);
%! a = [1; -2];
%! x = [0.5 -0.3 2; 0.1 0.7 -1];
%! H = translate (F, a);
%! assert (evaluate (H, x), evaluate (F, a + x), 1e-13);
%! assert (coeffs (translate (H, -a)), C, 1e-13);
%!test
%! % A complex point makes a real map complex.
%! assert (coeffs (translate (tpoly ([0 0 1], 1, 2), 1i)), [-1 2i 1], 1e-15);
%!error <vector of 2 values> translate (tpoly (2, 2), [1 2 3])
%!error <NaN or Inf> translate (tpoly (2, 2), [1 NaN])
