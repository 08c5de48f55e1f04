function V = nf_zfield(G, m, d)
% NF_ZFIELD  Vector field of the Lie operator :G: in the pairs (X_i, P_i).
%   V = nf_zfield(G, m, d): G a real scalar tpoly over (X1, P1, ..., Xm, Pm
%   | parameters); V the column of its field truncated at the order d, one
%   component per variable: :G: X_i = -dG/dP_i, :G: P_i = dG/dX_i, the
%   parameters fixed, so that lie(F, V) = poisson(G, F) and flow(V, 1) is
%   exp(:G:).
N = sum(G.n);
grad = jacobian(G);
ncols = ntrmsum(N, 0, d);
v = zeros(N, ncols);
v(1:2:2 * m, :) = -grad.c(2:2:2 * m, 1:ncols);
v(2:2:2 * m, :) = grad.c(1:2:2 * m, 1:ncols);
V = G;
V.c = v;
V.d = d;
V.sz = [N 1];
end
