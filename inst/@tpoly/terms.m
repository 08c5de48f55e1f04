function [E, V] = terms(F, varargin)
%TERMS  Non-zero terms of a tpoly (Taylor map).
%   [E, V] = terms(F): the exponent rows E (K-by-N) of the monomials with a
%   non-zero coefficient in some entry of F, lowest degree first, and their
%   coefficients V (numel(F)-by-K, entries in the order of F(:)), so that
%   coeff(F, E) is V.
%
%   Example
%     x = tpoly(2, 2);
%     [E, V] = terms([1 + x(1); 2*x(1)*x(2)]);
%     E                          % [0 0; 1 0; 1 1]
%     V                          % [1 1 0; 0 0 2]
%
%   See also COEFF, COEFFS, TPOLY.
  if nargin ~= 1
    arity('terms', nargin, 1, 1, 'terms(F)');
  end
  E = exponent_table(F.n, F.d);
  nz = any(F.c ~= 0, 1);
  E = E(nz, :);
  if nargout > 1
    p = F.sz(1);
    q = F.sz(2);
    rows = (0:p - 1).' * q + (1:q);
    V = F.c(rows(:), nz);
  end
end

%!test
%! x = tpoly (2, 3);
%! [E, V] = terms (1 - 3 * x(1) .^ 2 .* x(2) + 2 * x(1));
%! assert (E, [0 0; 1 0; 2 1]);
%! assert (V, [1 2 -3]);
%!test
%! % exponents in reduced order over sub-vectors [2; 1], checked against
%! % pows at primes: the monomial with exponents e has value prod(p .^ e)
%! E = terms (tpoly (ones (1, 20), [2; 1], 3));
%! assert (prod ([2 3 5] .^ E, 2), pows ([2; 3; 5], [2; 1], [0 3]));
