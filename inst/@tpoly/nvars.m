%NVARS  Number of variables of a tpoly (Taylor map): N = sum(subvectors(F)).
%
%   See also SUBVECTORS, ORDER, TPOLY.
function N = nvars(F)
  N = sum(F.n);
end

%!assert (nvars (tpoly ([2; 1], 3)), 3)
