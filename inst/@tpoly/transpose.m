function F = transpose(F)
%TRANSPOSE  Transpose of a tpoly array (Taylor map): F.'.
%   F.' is the q-by-p array of the entries of the p-by-q array F, not
%   conjugated.
%
%   Example
%     x = tpoly(2, 2);
%     B = [1 + x(1), x(2); 2 * x(1), 1i];
%     size(B.')                  % [2 2]
%     char(B.')                  % 1 + x1; x2; 2*x1; 1i, the entries of B.'(:)
%
%   See also CTRANSPOSE, RESHAPE, TPOLY.
  p = F.sz(1);
  q = F.sz(2);
  idx = (0:p - 1).' * q + (1:q);
  F.c = F.c(idx(:), :);
  F.sz = [q p];
end

%!test
%! F = tpoly ([1 0; 2 0; 3 1i; 4 0; 5 0; 6 0], 1, 1, [2 3]);
%! G = F.';
%! assert (size (G), [3 2]);
%! assert (constant (G), [1 4; 2 5; 3 6]);
%! assert (coeffs (G(3, 1)), [3 1i]);
