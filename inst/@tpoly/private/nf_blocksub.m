function varargout = nf_blocksub(Ts, E, first, m, kmax)
% NF_BLOCKSUB  Linear changes of variables that act plane by plane, as sparse matrices.
%   [P1, P2, ...] = nf_blocksub({T1, T2, ...}, E, first, m, kmax): each T a
%   2m-by-2m matrix of 2-by-2 blocks on its diagonal (the planes (x_i, p_i)),
%   the variables after the 2m ones (parameters) kept; P{k+1} for the
%   degrees k = 0..kmax the sparse matrix with f(T y) = (f * P{k+1})(y) for
%   coefficient rows f of degree k over the columns of the exponent table E
%   (first(k+1) the first column of degree k). A monomial x^a goes to
%   monomials of the same degree in every plane and the same parameter
%   exponents only: per plane, (t11 u + t12 v)^alpha (t21 u + t22 v)^beta =
%   sum_gamma B(alpha, gamma) u^gamma v^(alpha+beta-gamma), and the entry
%   for the pair is the product of the planes' B.
K = kmax + 1;
nc = first(kmax + 2) - 1;
Eu = E(1:nc, :);
X = Eu(:, 1:2:2 * m);
J = X + Eu(:, 2:2:2 * m);
sig = [J, Eu(:, 2 * m + 1:end)];
[ks, ord] = sort(sig * (K .^ (0:size(sig, 2) - 1)).');
brk = [true; diff(ks) ~= 0];
grp = cumsum(brk);
gstart = find(brk);
gsize = diff([gstart; nc + 1]);
c = gsize(grp);
bstart = cumsum([1; c(1:end - 1)]);
total = bstart(end) + c(end) - 1;
mark = zeros(total, 1);
mark(bstart) = 1;
rp = cumsum(mark);
cp = gstart(grp(rp)) + (1:total).' - bstart(rp);
a = ord(rp);
b = ord(cp);
% B(alpha+1, gamma+1, j+1, plane) in one array; idx addresses it per pair.
idx = X(a, :) + K * X(b, :) + K ^ 2 * J(a, :) + K ^ 3 * repmat(0:m - 1, total, 1) + 1;
deg = sum(Eu(a, :), 2);
varargout = cell(1, numel(Ts));
for r = 1:numel(Ts)
  B = zeros(K, K, K, m);
  for i = 1:m
    t = Ts{r}(2 * i - 1:2 * i, 2 * i - 1:2 * i);
    Bp = 1;
    B(1, 1, 1, i) = 1;
    for j = 1:kmax
      Bj = [t(2, 1) * [0, Bp(1, :)] + t(2, 2) * [Bp(1, :), 0]; ...
            t(1, 1) * [zeros(j, 1), Bp] + t(1, 2) * [Bp, zeros(j, 1)]];
      B(1:j + 1, 1:j + 1, j + 1, i) = Bj;
      Bp = Bj;
    end
  end
  val = prod(B(idx), 2);
  P = cell(kmax + 1, 1);
  for k = 0:kmax
    sel = deg == k;
    off = first(k + 1) - 1;
    nk = first(k + 2) - first(k + 1);
    P{k + 1} = sparse(a(sel) - off, b(sel) - off, val(sel), nk, nk);
  end
  varargout{r} = P;
end
end
