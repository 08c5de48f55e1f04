function nf = size_matrix(F)
% SIZE_MATRIX  Size matrix of a tpoly for the map plug-ins: M-by-2, the entries
%   counted in the first row (only the column sum matters) and the
%   sub-vector lengths in the second column. With no sub-vectors at all, one
%   empty sub-vector stands in, which the plug-ins accept.
  n = F.n;
  if isempty(n)
    n = 0;
  end
  nf = [zeros(numel(n), 1), n];
  nf(1, 1) = size(F.c, 1);
end
