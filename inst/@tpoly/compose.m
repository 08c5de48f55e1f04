function H = compose(F, G)
%COMPOSE  Composition of Taylor maps (truncated power series): F(G(x)).
%   H = compose(F, G) substitutes the components of the tpoly G for the
%   variables of the tpoly F: H(x) = F(G(x)), truncated at the smaller of
%   the two orders. G has one component per variable of F (numel(G) =
%   nvars(F)), taken in the order of its coefficient rows; its own
%   variables, and their sub-vectors, become those of H. H has the shape of
%   F. Real and complex mix: a complex G makes H complex even for a real F.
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
%   there with translate(F, a) and compose with G - a.
%
%   Example
%     F = tpoly([0 1 0 0 2 0 0 0 0 0; 0 0 1 0 0 0 0 0 0 0], 2, 3);  % (x1 + 2*x1*x2, x2)
%     R = tpoly([0 1 1 0 0 0 0 0 0 0; 0 -1 1 0 0 0 0 0 0 0], 2, 3); % (x1 + x2, x2 - x1)
%     H = compose(F, R);               % (x1 + x2 + 2*(x1 + x2)*(x2 - x1), x2 - x1)
%     evaluate(H, [1; 2]) - evaluate(F, evaluate(R, [1; 2]))   % [0; 0]
%
%   See also EVALUATE, TRANSLATE, MAPINV, SUBST.
try
  % As many components as variables, and the sub-vectors of G paired row
  % by row with those of F: the plug-in itself checks that every count
  % fits, and any other case goes the checked way below.
  [f, d] = outer(F, G);
  h = subst(f, [F.n, F.n], [0 F.d], G.c, [F.n, G.n], [0 G.d], [0 d]);
catch
  [h, d] = checked(F, G);
end
H = G;
H.c = h;
H.d = d;
H.sz = F.sz;
end

function [h, d] = checked(F, G)
if ~isa(F, 'tpoly') || ~isa(G, 'tpoly')
  error('polytrunc:compose:notTpoly', ['compose: F and G must both be tpoly; to evaluate F at ', ...
        'numeric points use evaluate(F, X).']);
end
NF = sum(F.n);
if size(G.c, 1) ~= NF
  error('polytrunc:compose:components', ['compose: G must have one component per variable of F ', ...
        '(%d), not %d.'], NF, size(G.c, 1));
end
[f, d] = outer(F, G);
if NF == 0 || size(F.c, 1) == 0
  % F is constant: only its constant part is left, over G's variables.
  h = zeros(size(F.c, 1), ntrmsum(sum(G.n), 0, d));
  h(:, 1) = F.c(:, 1);
  return;
end
% Sub-vector i of F takes the next F.n(i) components of G; the variables of
% G stay in their own sub-vectors, row by row beside them.
M = max(numel(F.n), numel(G.n));
nvf = zeros(M, 1);
nvf(1:numel(F.n)) = F.n;
nvg = zeros(M, 1);
nvg(1:numel(G.n)) = G.n;
nf = [zeros(M, 1), nvf];
nf(1, 1) = size(f, 1);
h = subst(f, nf, [0 F.d], G.c, [nvf, nvg], [0 G.d], [0 d]);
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
