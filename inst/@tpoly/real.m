function F = real(F)
%REAL  Real part of a tpoly (Taylor map), coefficient by coefficient.
%   For real variables, real(F) is the real part of the polynomial F.
%   A matrix-shaped F keeps its shape.
%
%   Example
%     x = tpoly(1, 2);
%     char(real((1 + 2i) + x))   % 1 + x1
%
%   See also REAL, IMAG, CONJ, ISREAL, TPOLY.
  F.c = real(F.c);
end

%!assert (coeffs (real (tpoly ([1+2i, 3i], 1, 1))), [1 0])
