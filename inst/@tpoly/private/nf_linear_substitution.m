function h = nf_linear_substitution(f, n, k, T)
% NF_LINEAR_SUBSTITUTION  Linear change of variables in polynomials of a range of degrees.
%   h = nf_linear_substitution(f, n, k, T): f holds one polynomial per row over the
%   sub-vectors n, of the degrees k (a number, or a range [k0 k1]; the
%   columns of those degrees in reduced order); h the same polynomials of
%   y after x = T y, T square. A linear inner map keeps every degree, so
%   only the degrees of f are formed (compose with the linear map forms
%   them all and costs 4 times as much: 2.3 against 0.6 ms, 4 variables,
%   order 8).
  k = [k(1), k(end)];
  if isempty(f) || k(2) == 0
    h = f;
    return;
  end
  f = as_outer(f, T);
  nf = [zeros(numel(n), 1), n(:)];
  nf(1, 1) = size(f, 1);
  h = subst(f, nf, k, T, [n(:), n(:)], [1 1], k);
end
