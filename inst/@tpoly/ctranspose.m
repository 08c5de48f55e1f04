function F = ctranspose(F)
%CTRANSPOSE  Conjugate transpose of a tpoly array (Taylor map): F'.
%   F' is the transpose of F with every coefficient conjugated, so that
%   x' * x is sum_k conj(x_k) x_k for real variables x.
%
%   Example
%     x = tpoly(2, 2);
%     B = [1 + x(1), x(2); 2 * x(1), 1i];
%     char(B')                   % 1 + x1; x2; 2*x1; -1i, the entries of B'(:)
%
%   See also TRANSPOSE, CONJ, TPOLY.
  F = transpose(F);
  F.c = conj(F.c);
end

%!test
%! F = tpoly ([1 2i; 3i 4], 1, 1);
%! assert (coeffs (F'), [1 -2i; -3i 4]);
%! assert (size (F'), [1 2]);
