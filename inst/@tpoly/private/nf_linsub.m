function h = nf_linsub(f, n, k, T)
% NF_LINSUB  Linear change of variables in homogeneous polynomials.
%   h = nf_linsub(f, n, k, T): f holds one polynomial per row, homogeneous
%   of degree k over the sub-vectors n (ntrm(sum(n), k) columns in reduced
%   order); h the same polynomials of y after x = T y, T square. A linear
%   inner map keeps the degree, so only the degree k is formed.
if isempty(f) || k == 0
  h = f;
  return;
end
if ~isreal(T) && isreal(f)
  f = complex(f);
end
nf = [zeros(numel(n), 1), n(:)];
nf(1, 1) = size(f, 1);
h = subst(f, nf, [k k], T, [n(:), n(:)], [1 1], [k k]);
end
