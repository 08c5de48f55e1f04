%SUBVECTORS  Sub-vector lengths of a tpoly (Taylor map): the column n.
%   The variables x1..xN are grouped in sub-vectors of these lengths, which
%   fix the order of the coefficient columns (see pows).
%
%   See also NVARS, COEFFS, TPOLY.
function n = subvectors(F, varargin)
  if nargin ~= 1
    arity('subvectors', nargin, 1, 1, 'subvectors(F)');
  end
  n = F.n;
end

%!assert (subvectors (tpoly ([2; 1], 3)), [2; 1])
