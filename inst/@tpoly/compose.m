function H = compose(F, G, varargin)
%COMPOSE  Composition of Taylor maps (truncated power series): F(G(x)).
%   H = compose(F, G) substitutes the components of the tpoly G for the
%   variables of the tpoly F: H(x) = F(G(x)), truncated at the smaller of
%   the two orders. G has one component per variable of F (numel(G) =
%   nvars(F)): component k of G, G(k) in MATLAB's linear index order (the
%   order of G(:), column by column for a matrix-shaped G), replaces x_k,
%   so compose(F, G) and compose(F, G(:)) agree. The variables of G, and
%   their sub-vectors, become those of H; F may have other sub-vectors than
%   G. H has the shape of F, each entry F(i,j) composed with G. Real and
%   complex mix: a complex G makes H complex even for a real F.
%
%   Constant parts. Where G(0) = 0 the result is exact: the terms of F(G(x))
%   up to degree D come from the terms of F and G up to degree D. Where G
%   has a constant part a, every term of F feeds the degrees below it, so
%   the terms of F above D that the truncation dropped would have
%   contributed to degrees <= D: compose(F, G) is then the truncation of
%   the composition of the two truncated polynomials, not of the exact
%   maps they approximate, and iterating it drifts away from the truth
%   (see examples/cookbook_constant_part.m). To avoid it, expand about the
%   point the map is used at: build F about the fixed point or the point
%   a itself, so that the inner map has no constant part, or re-expand F
%   there with translate(F, a) and compose with G - a. An inner map
%   without constant part is also the fast case: its powers then start at
%   degree 1, and the composition costs a fraction of the general one.
%
%   Errors: polytrunc:compose:nottpoly (F or G not a tpoly),
%   polytrunc:compose:components (numel(G) is not nvars(F)).
%
%   Example
%     x = tpoly(2, 3);
%     F = [x(1) + 2*x(1)*x(2); x(2)];
%     R = [x(1) + x(2); x(2) - x(1)];
%     H = compose(F, R);               % (x1 + x2 + 2*(x1 + x2)*(x2 - x1), x2 - x1)
%     evaluate(H, [1; 2]) - evaluate(F, evaluate(R, [1; 2]))   % [0; 0]
%
%   See also EVALUATE, TRANSLATE, MAPINV, SUBST.
  if nargin ~= 2
    error('polytrunc:compose:nargin', 'compose: call compose(F, G), G the inner map.');
  end
  % A map composed with a column map over the same order and one
  % sub-vector (one comparison of the fields k, see shape_key), real and of
  % few terms, goes to the plug-in straight away: on such a map each call
  % of the interpreter costs about as much as the composition, and the
  % general path's narrowing of a zero constant part pays only on larger
  % maps. The result is F's shape over the same variables and order.
  try
    if F.k == G.k
      n = F.n;
      g = G.c;
      ncols = size(g, 2);
      if isscalar(n) && size(g, 1) == n && ncols > 1 && ncols <= 20 && isreal(g) && ...
         G.sz(2) == 1
        f = F.c;
        d = F.d;
        F.c = subst(f, [size(f, 1), n], [0 d], g, [n n], [0 d], [0 d]);
        H = F;
        return
      end
    end
  catch
  end
  if ~isa(F, 'tpoly') || ~isa(G, 'tpoly')
    error('polytrunc:compose:nottpoly', ['compose: F and G must both be tpoly; ', ...
          'to evaluate F at numeric points use evaluate(F, X).']);
  end
  % Each field is read once: a field read of an object costs about as
  % much as the small plug-in call itself.
  f = F.c;
  g = G.c;
  nF = F.n;
  nG = G.n;
  NF = sum(nF);
  if size(g, 1) ~= NF
    error('polytrunc:compose:components', ['compose: G must have one component per ', ...
          'variable of F (%d), not %d.'], NF, size(g, 1));
  end
  dF = F.d;
  dG = G.d;
  d = dF;
  if dG < d
    d = dG;
  end
  p = size(f, 1);
  if NF == 0 || p == 0
    % F is constant: only its constant part is left, over G's variables.
    h = zeros(p, ntrmsum(sum(nG), 0, d));
    h(:, 1) = f(:, 1);
  else
    if G.sz(2) ~= 1 && G.sz(1) ~= 1
      % The rows of G.c go row by row through G; x_k takes G(k), column by
      % column.
      g = column_major(G);
    end
    if ~isreal(g) && isreal(f)
      % The plug-in reads g as real when f is real. Written out rather than
      % as_outer: a call here costs more than the rest of a small compose.
      f = complex(f);
    end
    % The rows of G go to the sub-vectors of F, one for one; G's variables
    % stay in their own sub-vectors beside them, paired by position.
    M = numel(nF);
    if M == 1 && numel(nG) == 1
      ng = [nF, nG];
      nf = [p, nF];
    elseif M == numel(nG)
      ng = [nF, nG];
      nf = [p, nF(1); zeros(M - 1, 1), nF(2:end)];
    else
      M = max(M, numel(nG));
      ng = zeros(M, 2);
      ng(1:numel(nF), 1) = nF;
      ng(1:numel(nG), 2) = nG;
      nf = [zeros(M, 1), ng(:, 1)];
      nf(1) = p;
    end
    % Without a degree-0 column the powers of g stay at degrees >= 1 and
    % the plug-in forms far fewer products, with the same sums bit for bit.
    % Below about 20 columns the copy costs more than it saves.
    if size(g, 2) > 20 && ~any(g(:, 1))
      h = subst(f, nf, [0 dF], g(:, 2:end), ng, [1 dG], [0 d]);
    else
      h = subst(f, nf, [0 dF], g, ng, [0 dG], [0 d]);
    end
  end
  H = G;
  H.c = h;
  if dG ~= d
    H = with_order(H, d);
  end
  H.sz = F.sz;
end

%!test
%! % The Henon map applied twice, by composition, against direct iteration.
%! a = 1.4; b = 0.3; D = 6;
%! C = zeros (2, ntrmsum (2, 0, D));
%! C(1, [1 3 4]) = [1, 1, -a]; C(2, 2) = b;      % (1 + y - a x^2, b x)
%! H = tpoly (C, 2, D);
%! H2 = compose (H, H);
%! h = @(p) [1 + p(2) - a*p(1)^2; b*p(1)];
%! for p = [0.1 -0.2 0.05; 0.03 0.1 -0.15]
%!   assert (evaluate (H2, p), h (h (p)), 1e-12);
%! end
%!test
%! % Different sub-vectors: F over (x1 x2 | p), G over three variables.
%! F = tpoly ([0 1 0 0 0 0 0 0 0 1], [2; 1], 2);         % x1 + p^2
%! I = coeffs (tpoly (3, 2));
%! G = tpoly (I([2 1 3], :), 3, 2);                     % (x2, x1, x3)
%! H = compose (F, G);
%! [~, n] = coeffs (H);
%! assert (n, 3);
%! X = [0.5 1; -1 2; 3 0.25];
%! assert (evaluate (H, X), X(2,:) + X(3,:).^2, 1e-14);
%!test
%! % A real F and a complex G: the imaginary part is kept.
%! F = tpoly ([0 0 1], 1, 2);                  % x^2
%! G = tpoly ([0 1i 0], 1, 2);                 % i*x
%! assert (coeffs (compose (F, G)), [0 0 -1]);
%!test
%! % A 2-by-2 inner map goes in column by column, as G(:).
%! x = tpoly (4, 2);
%! F = x(1) + 10*x(2) + 100*x(3) + 1000*x(4);
%! G = [x(1), x(2); x(3), x(4)];
%! assert (coeffs (compose (F, G)), coeffs (x(1) + 10*x(3) + 100*x(2) + 1000*x(4)));
%!error <one component per variable of F> compose (tpoly (2, 2), tpoly (3, 2))
%!error <must both be tpoly> compose (tpoly (2, 2), [1; 2])
%!test
%! % A 1-by-2 row F, and F without variables: shapes and constants kept.
%! F = tpoly ([0 1 0; 0 0 1], 2, 1, [1 2]);        % [x1, x2]
%! G = tpoly ([1 2; 3 4], 1, 1);                  % (1 + 2y, 3 + 4y)
%! H = compose (F, G);
%! assert (size (H), [1 2]);
%! assert (coeffs (H), [1 2; 3 4]);
%! K = compose (tpoly ([5; 6], zeros (0, 1), 2), tpoly (zeros (0, 3), 1, 2));
%! assert (coeffs (K), [5 0 0; 6 0 0]);
%!demo
%! % The Henon map and its second iterate, printed.
%! x = tpoly (2, 4);
%! H = [1 + x(2) - 1.4*x(1)^2; 0.3*x(1)];
%! disp (char (compose (H, H)))
