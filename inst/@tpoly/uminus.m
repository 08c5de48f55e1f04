function F = uminus(F)
%UMINUS  Negation of a tpoly (Taylor map): -F.
%   -F negates every coefficient of every entry; a matrix-shaped F keeps
%   its shape.
%
%   Example
%     x = tpoly(1, 2);
%     char(-(1 + x))             % -1 - x1
%
%   See also MINUS, UPLUS, TPOLY.
  F.c = -F.c;
end

%!assert (coeffs (-tpoly ([1 2i 3], 1, 2)), [-1 -2i -3])
