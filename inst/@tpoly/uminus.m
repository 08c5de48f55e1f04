%UMINUS  Negation of a tpoly (Taylor map): -F.
%
%   See also MINUS, UPLUS, TPOLY.
function F = uminus(F)
  F.c = -F.c;
end

%!assert (coeffs (-tpoly ([1 2i 3], 1, 2)), [-1 -2i -3])
