function F = uplus(F)
%UPLUS  Unary plus of a tpoly (Taylor map): +F is F.
%   A matrix-shaped F keeps its shape.
%
%   Example
%     x = tpoly(1, 2);
%     char(+(1 + x))             % 1 + x1
%
%   See also UMINUS, TPOLY.
end

%!assert (coeffs (+tpoly ([1 2 3], 1, 2)), [1 2 3])
