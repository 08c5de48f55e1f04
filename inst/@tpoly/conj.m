function F = conj(F)
%CONJ  Complex conjugate of a tpoly (Taylor map), coefficient by coefficient.
%   For real variables, conj(F) is the complex conjugate of the polynomial F.
%   A matrix-shaped F keeps its shape.
%
%   Example
%     x = tpoly(1, 2);
%     char(conj((1 + 2i) + x))   % (1-2i) + x1
%
%   See also REAL, IMAG, CONJ, ISREAL, TPOLY.
  F.c = conj(F.c);
end

%!assert (coeffs (conj (tpoly ([1+2i, 3i], 1, 1))), [1-2i, -3i])
