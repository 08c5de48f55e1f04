function k = ndims(F)
%NDIMS  Number of dimensions of a tpoly array (Taylor map): always 2.
%   A tpoly array is a vector or a matrix, never of more dimensions.
%
%   Example
%     x = tpoly(3, 2);
%     ndims(x)                   % 2
%
%   See also SIZE, TPOLY.
  k = 2;
end

%!assert (ndims (tpoly (3, 1)), 2)
