function varargout = nf_block_substitution(Ts, E, first, m, kmax)
% NF_BLOCK_SUBSTITUTION  Changes of variables that act on every plane alike, as sparse matrices.
%   [P1, P2, ...] = nf_block_substitution({t1, t2, ...}, E, first, m, kmax): each t a
%   2-by-2 matrix acting on every plane (x_i, p_i), i = 1..m, the variables
%   after the 2m ones (parameters) kept; P{k+1} for the degrees k = 0..kmax
%   the sparse matrix with f(T y) = (f * P{k+1})(y), T = kron(eye(m), t),
%   for coefficient rows f of degree k over the columns of the exponent
%   table E (first(k+1) the first column of degree k). A monomial x^a goes
%   to the monomials with its degree in every plane and its parameter
%   exponents only: per plane, (t11 u + t12 v)^alpha (t21 u + t22 v)^beta =
%   sum_gamma B(alpha, gamma) u^gamma v^(alpha+beta-gamma), and the entry
%   for a pair of monomials is the product of the planes' B.
  K = kmax + 1;
  nc = first(kmax + 2) - 1;
  Eu = E(1:nc, :);
  X = Eu(:, 1:2:2 * m);
  J = X + Eu(:, 2:2:2 * m);
  % Sorted by degree, then by the degrees of the planes and the parameter
  % exponents: the monomials that pair with each other are adjacent, and the
  % pairs come degree by degree.
  sig = [J, Eu(:, 2 * m + 1:end), sum(Eu, 2)];
  [ks, ord] = sort(sig * (K .^ (0:size(sig, 2) - 1)).');
  brk = [true; diff(ks) ~= 0];
  grp = cumsum(brk);
  gstart = find(brk);
  gsize = diff([gstart; nc + 1]);
  c = gsize(grp);
  bstart = cumsum([1; c]);
  total = bstart(end) - 1;
  mark = zeros(total, 1);
  mark(bstart(1:end - 1)) = 1;
  rp = cumsum(mark);
  cp = gstart(grp(rp)) + (1:total).' - bstart(rp);
  a = ord(rp);
  b = ord(cp);
  % B(alpha+1, gamma+1 + K j) for the degree j = alpha + beta of a plane.
  idx = X(a, :) + 1 + K * (X(b, :) + K * J(a, :));
  varargout = cell(1, numel(Ts));
  for r = 1:numel(Ts)
    t = Ts{r};
    B = zeros(K, K * K);
    B(1, 1) = 1;
    Bp = 1;
    for j = 1:kmax
      Bp = [t(2, 1) * [0, Bp(1, :)] + t(2, 2) * [Bp(1, :), 0]; ...
            t(1, 1) * [zeros(j, 1), Bp] + t(1, 2) * [Bp, zeros(j, 1)]];
      B(1:j + 1, K * j + 1:K * j + j + 1) = Bp;
    end
    val = prod(B(idx), 2);
    P = cell(kmax + 1, 1);
    for k = 0:kmax
      sel = bstart(first(k + 1)):bstart(first(k + 2)) - 1;
      off = first(k + 1) - 1;
      nk = first(k + 2) - first(k + 1);
      P{k + 1} = sparse(a(sel) - off, b(sel) - off, val(sel), nk, nk);
    end
    varargout{r} = P;
  end
end
