function V = evaluate(F, X, varargin)
%EVALUATE  Values of a Taylor map (truncated power series) at many points.
%   V = evaluate(F, X) evaluates the tpoly F at the points that are the
%   columns of X, an N-by-K numeric matrix (real or complex, finite) with
%   N = nvars(F). V is numel(F)-by-K: column k holds the values at X(:,k),
%   row i the values of F(i), the entries of a matrix-shaped F in MATLAB's
%   linear index order (the order of F(:), column by column). At a single
%   point (K = 1) V is an array of the size of F.
%
%   All points are evaluated together: the monomials of every point are
%   built degree by degree, each degree from the one below by products
%   with one variable, and multiplied by the coefficient matrix, a block
%   of points at a time so that memory stays bounded.
%
%   Errors: polytrunc:evaluate:nottpoly (F not a tpoly),
%   polytrunc:evaluate:points (X not a numeric N-by-K matrix),
%   polytrunc:evaluate:nonfinite (NaN or Inf in X).
%
%   Example
%     x = tpoly(2, 3);                       % the variables x1, x2
%     F = x(1) + 2*x(1)*x(2);
%     evaluate(F, [1 2; 3 4])                % F at (1,3) and (2,4): [7 18]
%     evaluate(x, [5; 7])                    % the identity map: [5; 7]
%     evaluate([x(1), x(2)], [5; 7])         % one point keeps the shape: [5 7]
%
%   See also COMPOSE, TRANSLATE, TPOLY, POWS.
  if nargin > 2
    arity('evaluate', nargin, 0, 2, 'evaluate(F, X), X the points (one per column)');
  end
  if nargin < 2
    error('polytrunc:evaluate:nargin', ['evaluate: call evaluate(F, X), X the points (one per ', ...
          'column).']);
  end
  if ~isa(F, 'tpoly')
    error('polytrunc:evaluate:nottpoly', ['evaluate: F must be a tpoly; build it with ', ...
          'tpoly(n, D) or tpoly(C, n, D).']);
  end
  N = sum(F.n);
  if ~isnumeric(X) || ndims(X) ~= 2 || size(X, 1) ~= N
    error('polytrunc:evaluate:points', ['evaluate: X must be a numeric matrix with one point ', ...
          'per column and %d rows (one per variable of F), not %s %s.'], N, sizestr(X), ...
          class(X));
  end
  if ~all(isfinite(X(:)))
    error('polytrunc:evaluate:nonfinite', ['evaluate: X has NaN or Inf entries; give finite ', ...
          'points (a Taylor map is a polynomial, with no value at infinity).']);
  end
  K = size(X, 2);
  p = size(F.c, 1);
  if K == 1
    if N == 0
      V = F.c;
    else
      V = F.c * pows(full(double(X)), F.n, [0 F.d]);
    end
    if F.sz(2) ~= 1
      V = reshape(V, F.sz(2), F.sz(1)).';
    end
    return
  end
  if K == 0 || p == 0
    V = zeros(p, K);
    return
  end
  X = full(double(X));
  T = monomial_table(F.n, F.d);
  % V follows F(:).
  Ct = column_major(F).';
  ncols = size(Ct, 1);
  % Points per block: about 2^20 monomial values (8 MB) in work memory, which
  % measured faster than larger blocks while staying near the caches.
  block = max(1, floor(2^20 / ncols));
  if K <= block
    V = (monomials(X.', T, ncols) * Ct).';
  else
    V = zeros(p, K);
    if ~isreal(Ct) || ~isreal(X)
      V = complex(V);
    end
    for k0 = 1:block:K
      at = k0:min(K, k0 + block - 1);
      V(:, at) = (monomials(X(:, at).', T, ncols) * Ct).';
    end
  end
end

function M = monomials(Xt, T, ncols)
% Row k of M: all monomials of point k in reduced order (one point per row,
% so that every product below runs down whole contiguous columns).
  N = size(Xt, 2);
  M = zeros(size(Xt, 1), ncols);
  if ~isreal(Xt)
    M = complex(M);
  end
  M(:, 1) = 1;
  if ncols > 1
    M(:, 2:N + 1) = Xt;
  end
  R = T.runs;
  for r = 1:size(R, 1)
    M(:, R(r, 1):R(r, 2)) = M(:, R(r, 3):R(r, 4)) .* Xt(:, R(r, 5));
  end
end

function s = sizestr(X)
  s = sprintf('%dx', size(X));
  s = s(1:end - 1);
end

%!test
%! % F = 1 + 2*x1 - 3*x1^2*x2 over (x1, x2), order 3, against its formula.
%! C = zeros (1, 10); C(1) = 1; C(2) = 2; C(8) = -3;
%! F = tpoly (C, 2, 3);
%! X = [0.5 -1 2 0; 0.25 3 -1 0];
%! assert (evaluate (F, X), 1 + 2*X(1,:) - 3*X(1,:).^2 .* X(2,:), 1e-14);
%!test
%! % The identity map gives the points back; complex points stay complex.
%! X = [1+2i, 3; -1, 0.5i; 2, 1];
%! assert (evaluate (tpoly ([2; 1], 4), X), X);
%!test
%! % A 2-by-2 array at one point keeps its shape; at several points the
%! % rows follow F(:), column by column.
%! x = tpoly (2, 2);
%! F = [1 + 0*x(1), x(1); x(2), x(1)*x(2)];
%! assert (evaluate (F, [3; 5]), [1 3; 5 15]);
%! assert (evaluate (F, [3 1; 5 2]), [1 1; 5 2; 3 1; 15 2]);
%!error <one point per column> evaluate (tpoly (3, 2), [1; 2])
%!demo
%! % The third Henon iterate (a polynomial of degree 8) at order 5 along a
%! % line through the origin, against direct iteration: they part where
%! % the dropped degrees 6..8 count.
%! x = tpoly (2, 5);
%! H = [1 + x(2) - 1.4*x(1)^2; 0.3*x(1)];
%! G = compose (H, compose (H, H));
%! s = linspace (-0.5, 0.5, 61);
%! X = [s; 0.5*s];
%! Y = X;
%! for k = 1:3
%!   Y = [1 + Y(2,:) - 1.4*Y(1,:).^2; 0.3*Y(1,:)];
%! end
%! V = evaluate (G, X);
%! plot (s, V(1,:), s, Y(1,:), '--');
%! legend ('Taylor map, order 5', 'direct iteration');
%! xlabel ('s, the point (s, s/2)');
