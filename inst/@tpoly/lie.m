function H = lie(F, G, varargin)
%LIE  Lie derivative of a Taylor map (truncated power series) along a vector field.
%   H = lie(F, G) is the derivative of the tpoly F along the vector field
%   G: H = sum over v of G(v) * dF/dx_v, entry by entry, truncated at the
%   smaller of the two orders. G has one component per variable of F
%   (numel(G) = nvars(F)), G(v) in MATLAB's linear index order (the order
%   of G(:), column by column for a matrix-shaped G) the component along
%   x_v, and the sub-vectors of F. H has the shape of F, each entry F(i,j)
%   differentiated; real and complex mix into complex. lie(x, G), x the
%   variables, is G; applied k times it gives the terms T^k/k! L_G^k(x) of
%   the Lie series of the flow of x' = G(x) (see flow).
%
%   Errors: polytrunc:lie:nottpoly (F or G not a tpoly),
%   polytrunc:lie:subvectors (G over other sub-vectors than F),
%   polytrunc:lie:components (numel(G) is not nvars(F)).
%
%   Example
%     x = tpoly(2, 2);
%     R = [x(2); -x(1)];               % the rotation field
%     char(lie(x(1)*x(2), R))          % x2^2 - x1^2: '-x1^2 + x2^2'
%
%   See also FLOW, LIEBRACKET, JACOBIAN, LIEDV.
  if nargin ~= 2
    error('polytrunc:lie:nargin', 'lie: call lie(F, G), G the vector field.');
  end
  % A function and a column field over the same order and one sub-vector
  % (one comparison of the fields k, see shape_key), real and of few
  % terms, go to the plug-in straight away, as in compose: the result is
  % F's shape at the same order.
  try
    if F.k == G.k
      n = F.n;
      g = G.c;
      ncols = size(g, 2);
      if isscalar(n) && size(g, 1) == n && ncols > 1 && ncols <= 20 && isreal(g) && ...
         G.sz(2) == 1
        f = F.c;
        d = F.d;
        F.c = liedv(f, [size(f, 1), n], [0 d], g, [n n], [0 d], [0 d]);
        H = F;
        return
      end
    end
  catch
  end
  if ~isa(F, 'tpoly') || ~isa(G, 'tpoly') || numel(F.n) ~= numel(G.n) || any(F.n ~= G.n) || ...
     size(G.c, 1) ~= sum(F.n)
    check_field('lie', F, G, 'the vector field G');
  end
  p = size(F.c, 1);
  N = sum(F.n);
  if N == 0 || p == 0
    % Nothing to differentiate: the derivative of a constant.
    d = min(F.d, G.d);
    h = zeros(p, ntrmsum(N, 0, d));
  else
    [f, d] = outer(F, G);
    % x_v pairs with G(v).
    g = column_major(G);
    nf = size_matrix(F);
    dg = [0 G.d];
    % A field without constant part goes in over its degrees 1..D (no
    % copy below about 20 columns, where it costs more than the call).
    if size(g, 2) > 20 && ~any(g(:, 1))
      g = g(:, 2:end);
      dg(1) = 1;
    end
    h = liedv(f, nf, [0 F.d], g, [F.n, F.n], dg, [0 d]);
  end
  H = F;
  H.c = h;
  H = with_order(H, d);
end

%!test
%! % Along (x2, -x1), x1*x2 changes at the rate x2^2 - x1^2.
%! R = tpoly ([0 0 1 0 0 0; 0 -1 0 0 0 0], 2, 2);
%! assert (coeffs (lie (tpoly ([0 0 0 0 1 0], 2, 2), R)), [0 0 0 -1 0 1]);
%! % The variables along G are G itself.
%! assert (coeffs (lie (tpoly (2, 2), R)), coeffs (R));
%!test
%! % Against the chain rule at points: F = x1^2*x3 + x2 over (x1 x2 | x3),
%! % G = (x2*x3, 1 + x1, x1^2), order 3.
%! CF = zeros (1, 20); CF(3) = 1; CF(15) = 1;
%! CG = zeros (3, 20); CG(1, 9) = 1; CG(2, [1 2]) = 1; CG(3, 5) = 1;
%! F = tpoly (CF, [2; 1], 3); G = tpoly (CG, [2; 1], 3);
%! x = [0.1 -0.2; 0.3 0.4; -0.5 0.25];
%! dF = [2*x(1,:).*x(3,:); ones(1, 2); x(1,:).^2];
%! g = [x(2,:).*x(3,:); 1 + x(1,:); x(1,:).^2];
%! exact = sum (dF .* g, 1);
%! % degree 4 terms of the exact value (from degree 2 of dF times degree 2
%! % of g) are beyond the order 3.
%! cut = 2*x(1,:).*x(3,:).*x(2,:).*x(3,:) + x(1,:).^4;
%! assert (evaluate (lie (F, G), x), exact - cut, 1e-14);
%!test
%! % A complex field along a real map: promoted, not dropped.
%! assert (coeffs (lie (tpoly (1, 1), tpoly ([1i 0], 1, 1))), [1i 0]);
%!error <one component per variable> lie (tpoly (2, 2), tpoly (zeros (3, 6), 2, 2))
%!error <sub-vectors> lie (tpoly ([1; 1], 2), tpoly (2, 2))
%!test
%! % A 2-by-2 field goes in column by column, as G(:): along
%! % G(:) = (x1, 0, 0, 1), F = x1 + x2 + x3*x4 changes at the rate x1 + x3.
%! x = tpoly (4, 2);
%! G = [x(1), 0*x(1); 0*x(1), 1 + 0*x(1)];
%! assert (coeffs (lie (x(1) + x(2) + x(3)*x(4), G)), coeffs (x(1) + x(3)));
