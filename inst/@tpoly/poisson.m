function P = poisson(F, G, np, varargin)
%POISSON  Poisson bracket {F, G} of Taylor maps (truncated power series) in canonical pairs.
%   P = poisson(F, G, np) is the Poisson bracket
%     {F, G} = sum over i = 1..np of dF/dx_i dG/dp_i - dF/dp_i dG/dx_i,
%   the first 2*np variables being the canonical pairs x1, p1, x2, p2, ...
%   (interleaved), truncated at the smaller of the two orders. Further
%   variables (parameters) are not differentiated by. P = poisson(F, G)
%   takes np = N/2, every variable in a pair, when the number N of
%   variables is even; with an odd N, np must be given.
%
%   Entry by entry: F and G of the same size, or one of them a single entry
%   paired with every entry of the other; P has that size. F and G need
%   the same sub-vectors; real and complex mix into complex.
%
%   {x_i, p_i} = 1, and the bracket is the rate of change along the flow
%   of a Hamiltonian: lie(F, hamfield(H, np)) = poisson(F, H, np).
%
%   Errors: polytrunc:poisson:nottpoly, :subvectors, :shape, :np.
%
%   Example
%     z = tpoly(2, 4);                 % z(1) = x, z(2) = p
%     char(poisson(z(1), z(2)))        % 1
%     char(poisson(z(1)^2*z(2), z(1)*z(2)^2))   % 3*x1^2*x2^2
%
%   See also HAMFIELD, ISSYMPLECTIC, LIE, DERIV.
  if nargin < 2 || nargin > 3
    arity('poisson', nargin, 2, 3, 'poisson(F, G) or poisson(F, G, np)');
  end
  if ~isa(F, 'tpoly') || ~isa(G, 'tpoly')
    error('polytrunc:poisson:nottpoly', ['poisson: F and G must both be tpoly, as from ', ...
          'tpoly(n, D).']);
  end
  if numel(F.n) ~= numel(G.n) || any(F.n ~= G.n)
    error('polytrunc:poisson:subvectors', ['poisson: F and G have different sub-vectors ', ...
          '([%s ] and [%s ]); build both over the same tpoly(n, D).'], sprintf(' %d', F.n), ...
          sprintf(' %d', G.n));
  end
  N = sum(F.n);
  if nargin < 3
    np = [];
  end
  np = phase_pairs(np, N, 'poisson', 'F and G have', 'poisson(F, G, np)', 0);
  KF = size(F.c, 1);
  KG = size(G.c, 1);
  if KF == KG && all(F.sz == G.sz)
    P = F;
  elseif KG == 1
    P = F;
  elseif KF == 1
    P = G;
  else
    error('polytrunc:poisson:shape', ['poisson: F is %dx%d and G %dx%d; give them the same ', ...
          'size, or make one of them a single entry.'], F.sz(1), F.sz(2), G.sz(1), G.sz(2));
  end
  K = size(P.c, 1);
  d = min(F.d, G.d);
  nc = ntrmsum(N, 0, d);
  P = with_order(P, d);
  if np == 0 || K == 0
    P.c = zeros(K, nc);
    return;
  end
  % One product call for all pairs: rows dF/dx_i (block i) and dF/dp_i
  % (block np + i) against dG/dp_i and -dG/dx_i. Assigned in place: a
  % helper returning the array would copy all of it on each call. A single
  % row of F or G stands for all K.
  fs = zeros(2 * np * K, nc);
  gs = zeros(2 * np * K, nc);
  rF = K / KF;
  rG = K / KG;
  for i = 1:np
    bx = (i - 1) * K + (1:K);
    bp = (np + i - 1) * K + (1:K);
    fs(bx, :) = repmat(partial(F, 2 * i - 1, nc), rF, 1);
    fs(bp, :) = repmat(partial(F, 2 * i, nc), rF, 1);
    gs(bx, :) = repmat(partial(G, 2 * i, nc), rG, 1);
    gs(bp, :) = repmat(-partial(G, 2 * i - 1, nc), rG, 1);
  end
  h = tpolymul(fs, gs, F.n, d);
  c = h(1:K, :);
  for b = 2:2 * np
    c = c + h((b - 1) * K + (1:K), :);
  end
  P.c = c;
end

function c = partial(F, v, nc)
% The derivative by x_v from F's own order, cut to the columns nc: its
% degree-d terms are known when F has an order above d.
  dF = deriv(F, v);
  c = dF.c(:, 1:nc);
end

%!test
%! % The canonical relations {x_i, p_j} = delta_ij, {x_i, x_j} = {p_i, p_j} = 0.
%! z = tpoly (4, 2);
%! S = kron (eye (2), [0 1; -1 0]);
%! for a = 1:4
%!   for b = 1:4
%!     assert (coeffs (poisson (z(a), z(b))), [S(a, b), zeros(1, 14)]);
%!   end
%! end
%!test
%! % {x^2 p, x p^2} = 2xp * 2xp - x^2 * p^2 = 3 x^2 p^2, {p, x p^2} = -p^2,
%! % {x, x p^2} = 2 x p: entry by entry against a single entry.
%! z = tpoly (2, 4);
%! P = poisson ([z(1)^2*z(2), z(1); z(2), 1 + 0*z(1)], z(1)*z(2)^2);
%! assert (size (P), [2 2]);
%! assert (coeffs (P(1, 1)), coeffs (3*z(1)^2*z(2)^2));
%! assert (coeffs (P(2, 1)), coeffs (-z(2)^2));
%! assert (coeffs (P(1, 2)), coeffs (2*z(1)*z(2)));
%! assert (coeffs (P(2, 2)), zeros (1, 15));
%!error <odd number> poisson (tpoly (3, 2)(1), tpoly (3, 2)(2))
%!error <same size> poisson (tpoly (2, 2), [tpoly(2, 2); tpoly(2, 2)])
%!error <sub-vectors> poisson (tpoly (2, 2)(1), tpoly ([1; 1], 2)(1))
