function G = mapinv(F, varargin)
%MAPINV  Inversion of a Taylor map (truncated power series): the inverse map.
%   G = mapinv(F) is the tpoly of the inverse of the map F, which must have
%   no constant part (F(0) = 0), an invertible linear part (Jacobian at
%   0) and finite coefficients: compose(F, G) and compose(G, F) are the
%   identity up to the order D of F. A constant part at the level of
%   rounding (below 100 eps times the largest linear coefficient) is taken
%   as zero. The components of a matrix-shaped F are taken in MATLAB's
%   linear index order (the order of F(:)); G is a column.
%
%   Parameters. With more variables than components, F(x, p) maps the
%   variables x of its leading sub-vectors, as many as F has components,
%   and the variables p of the trailing sub-vectors are parameters. G(y, p)
%   then inverts F for every p: G(F(x, p), p) = x and F(G(y, p), p) = y.
%   The linear part in x must be invertible; F may depend on p in any way
%   but F(0, 0) = 0. A map with no components (nothing mapped) has the
%   empty inverse.
%
%   The inverse is found degree by degree: with F = A x + B p + N(x, p),
%   N of degrees >= 2, G = A^-1 (y - B p - N(G, p)), where degree k of
%   N(G, p) needs only degrees below k of G.
%
%   Errors: polytrunc:mapinv:nottpoly, polytrunc:mapinv:components (the
%   components match no leading sub-vectors), polytrunc:mapinv:nonfinite
%   (NaN or Inf coefficients), polytrunc:mapinv:constant (F(0) ~= 0),
%   polytrunc:mapinv:singular (a singular linear part, or order 0).
%
%   Example
%     x = tpoly(2, 3);
%     F = [2*x(1) + x(1)*x(2); x(2) + x(1)^2];
%     G = mapinv(F);
%     [c, n, D] = coeffs(compose(G, F));   % c = the identity, to rounding
%
%   See also COMPOSE, TRANSLATE, LINEAR.
  if nargin ~= 1
    arity('mapinv', nargin, 1, 1, 'mapinv(F)');
  end
  if ~isa(F, 'tpoly')
    error('polytrunc:mapinv:nottpoly', 'mapinv: F must be a tpoly, as from tpoly(n, D).');
  end
  m = size(F.c, 1);
  if m == 0
    G = F;
    G.sz = [0 1];
    return
  end
  lead = find(cumsum(F.n) == m, 1);
  if isempty(lead)
    error('polytrunc:mapinv:components', ['mapinv: F must have as many components as its ', ...
          'leading sub-vectors have variables (the mapped ones; trailing sub-vectors are ', ...
          'parameters); its %d components match no leading sub-vectors of [%s].'], m, ...
          num2str(F.n.'));
  end
  bad = sum(~isfinite(F.c(:)));
  if bad > 0
    error('polytrunc:mapinv:nonfinite', ['mapinv: F has %d NaN or Inf coefficients; only a ', ...
          'map with finite coefficients has an inverse Taylor map. Find where they came ', ...
          'from (terms(F) lists them).'], bad);
  end
  N = sum(F.n);
  D = F.d;
  if D == 0
    error('polytrunc:mapinv:singular', 'mapinv: F of order 0 has no linear part to invert.');
  end
  % Component k is F(k).
  c = column_major(F);
  A = c(:, 2:m + 1);
  % A constant part at the rounding of the linear part, as left by an
  % expansion about a fixed point found numerically, counts as zero.
  if any(abs(c(:, 1)) > 100 * eps * max(1, max(abs(A(:)))))
    error('polytrunc:mapinv:constant', ['mapinv: F must have no constant part (F(0) = 0); ', ...
          'invert F - constant(F), or expand about a fixed point with translate.']);
  end
  if rcond(A) < eps
    error('polytrunc:mapinv:singular', ['mapinv: the linear part of F in its mapped variables ', ...
          '(the Jacobian at 0) is singular; only a map with an invertible Jacobian at 0 has ', ...
          'an inverse Taylor map.']);
  end
  % Degree k takes the columns first(k+1)..first(k+2)-1.
  T = monomial_table(F.n, D);
  first = T.first;
  % The inner map (G(y, p), p): G's rows, then the parameters unchanged.
  g = zeros(N, first(end) - 1);
  g = as_outer(g, c);
  g(1:m, 2:N + 1) = A \ [eye(m), -c(:, m + 2:N + 1)];
  g(m + 1:N, m + 2:N + 1) = eye(N - m);
  nf = size_matrix(F);
  ng = [F.n, F.n];
  for k = 2:D
    % Degree k of N(G, p), from degrees 2..k of F and 1..k-1 of G: each
    % operand over the degrees it has.
    Nk = subst(c(:, first(3):first(k + 2) - 1), nf, [2 k], g(:, first(2):first(k + 1) - 1), ng, ...
               [1 k - 1], k);
    g(1:m, first(k + 1):first(k + 2) - 1) = -(A \ Nk);
  end
  G = F;
  G.c = g(1:m, :);
  G.sz = [m 1];
end

%!test
%! % A 2-variable map of order 5: both compositions are the identity.
%! C = zeros (2, ntrmsum (2, 0, 5));
%! C(1, [2 3 4 8]) = [2 1 1 -0.5]; C(2, [2 3 6 10]) = [-1 1 0.3 2];
%! F = tpoly (C, 2, 5);
%! G = mapinv (F);
%! I = coeffs (tpoly (2, 5));
%! assert (coeffs (compose (F, G)), I, 1e-13);
%! assert (coeffs (compose (G, F)), I, 1e-13);
%!test
%! % One parameter p: F(x, p) = (x1 (1 + p) + x2^2 + p, x2 + p x1^2) over
%! % (x1 x2 | p), order 4; G(F(x, p), p) = x.
%! C = zeros (2, ntrmsum (3, 0, 4));
%! C(1, [2 4 7 8]) = [1 1 1 1]; C(2, [3 15]) = [1 1];
%! F = tpoly (C, [2; 1], 4);
%! G = mapinv (F);
%! Fp = tpoly ([C; 0 0 0 1 zeros(1, size (C, 2) - 4)], [2; 1], 4);  % (F, p)
%! I = coeffs (tpoly ([2; 1], 4));
%! assert (coeffs (compose (G, Fp)), I(1:2, :), 1e-13);
%!error <singular> mapinv (tpoly ([0 1 1; 0 2 2], 2, 1))
%!error <no constant part> mapinv (tpoly ([1 1 0; 0 0 1], 2, 1))
%!error <2 NaN or Inf coefficients> mapinv (tpoly ([0 1 0 NaN 0 0; 0 0 1 0 Inf 0], 2, 2))
%!test
%! % A 2-by-2 F goes in as F(:): F(:) = (x1 + x2^2, x2, x3, x4), whose
%! % inverse has x1 - x2^2 first.
%! x = tpoly (4, 2);
%! G = mapinv ([x(1) + x(2)^2, x(3); x(2), x(4)]);
%! assert (size (G), [4 1]);
%! assert (coeffs (G), coeffs ([x(1) - x(2)^2; x(2); x(3); x(4)]), 1e-15);
%!error <leading sub-vectors> mapinv (tpoly ([0 1 0 0; 0 0 1 0], 3, 1))
%!demo
%! % A map and its inverse at order 4, printed; composed, the identity.
%! x = tpoly (2, 4);
%! F = [x(1) + x(2)^2; x(2) - x(1)*x(2)];
%! G = mapinv (F);
%! disp (char (G))
%! disp (char (compose (F, G)))
