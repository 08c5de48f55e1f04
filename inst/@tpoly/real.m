%REAL  Real part of a tpoly (Taylor map), coefficient by coefficient.
%   For real variables, real(F) is the real part of the polynomial F.
%
%   See also REAL, IMAG, CONJ, ISREAL, TPOLY.
function F = real(F)
  F.c = real(F.c);
end

%!assert (coeffs (real (tpoly ([1+2i, 3i], 1, 1))), [1 0])
