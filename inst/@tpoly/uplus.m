%UPLUS  Unary plus of a tpoly (Taylor map): +F is F.
%
%   See also UMINUS, TPOLY.
function F = uplus(F)
end

%!assert (coeffs (+tpoly ([1 2 3], 1, 2)), [1 2 3])
