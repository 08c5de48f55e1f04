function F = imag(F)
%IMAG  Imaginary part of a tpoly (Taylor map), coefficient by coefficient.
%   For real variables, imag(F) is the imaginary part of the polynomial F.
%   A matrix-shaped F keeps its shape.
%
%   Example
%     x = tpoly(1, 2);
%     char(imag((1 + 2i) + x))   % 2
%
%   See also REAL, IMAG, CONJ, ISREAL, TPOLY.
  F.c = imag(F.c);
end

%!assert (coeffs (imag (tpoly ([1+2i, 3i], 1, 1))), [2 3])
