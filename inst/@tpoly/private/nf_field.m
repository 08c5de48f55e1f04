function V = nf_field(F, m, d)
% NF_FIELD  Vector field of the Lie operator :F: in the resonance basis.
%   V = nf_field(F, m, d): F a scalar tpoly in (h1+, h1-, ..., hm+, hm- |
%   parameters), V the column of its field truncated at the order d, one
%   component per variable, so that lie(G, V) = :F: G = poisson(F, G) for
%   the pairs (X_i, P_i) with h_i^pm = X_i -/+ i P_i. With {h+, h-} = 2i,
%     :F: h_i+ = -2i dF/dh_i-,   :F: h_i- = 2i dF/dh_i+,
%   and the parameters do not move.
N = sum(F.n);
T = montab(F.n, F.d);
E = T.E;
ncols = T.first(d + 2) - 1;
v = zeros(N, ncols);
% d(x^e)/dx_v = e_v x^(e - u_v): the coefficient of column j of F lands on
% the column of e - u_v.
for v_ = 1:2 * m
  has = find(E(:, v_) > 0);
  Eb = E(has, :);
  Eb(:, v_) = Eb(:, v_) - 1;
  [ok, at] = nf_lookup(Eb, E);
  keep = ok & at <= ncols;
  grad = zeros(1, ncols);
  grad(at(keep)) = F.c(1, has(keep)) .* E(has(keep), v_).';
  if mod(v_, 2) == 1
    % dF/dh_i+ moves h_i-.
    v(v_ + 1, :) = 2i * grad;
  else
    v(v_ - 1, :) = -2i * grad;
  end
end
V = F;
V.c = v;
V.d = d;
V.sz = [N 1];
end
