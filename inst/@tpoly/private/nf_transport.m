function F = nf_transport(V, F)
% NF_TRANSPORT  F o exp(:G:) for a field V of G without constant or linear part.
%   F = nf_transport(V, F): the Lie series sum_k L_V^k F / k! of the tpoly
%   F along the real field V (one component per variable, its terms of
%   degree 2 or more), truncated at the order of V. Each Lie derivative
%   raises the lowest degree by one, so the series ends after at most the
%   order's count of terms: no test of convergence is needed (flow makes
%   one for fields in general).
d = V.d;
ncols = ntrmsum(sum(F.n), 0, d);
term = F.c(:, 1:ncols);
S = term;
nf = sizemat(F);
ng = [F.n, F.n];
for k = 1:d
  term = liedv(term, nf, [0 d], V.c, ng, [0 d], [0 d]) / k;
  if ~any(term(:))
    break;
  end
  S = S + term;
end
F.c = S;
F.d = d;
end
