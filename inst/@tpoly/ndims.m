%NDIMS  Number of dimensions of a tpoly array (Taylor map): always 2.
%
%   See also SIZE, TPOLY.
function k = ndims(F)
  k = 2;
end

%!assert (ndims (tpoly (3, 1)), 2)
