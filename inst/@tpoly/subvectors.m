function n = subvectors(F, varargin)
%SUBVECTORS  Sub-vector lengths of a tpoly (Taylor map): the column n.
%   The variables x1..xN are grouped in sub-vectors of these lengths, which
%   fix the order of the coefficient columns (see pows).
%   The same for every entry of F, whatever its shape.
%
%   Example
%     x = tpoly([2; 1], 3);
%     subvectors(x)              % [2; 1]
%
%   See also NVARS, COEFFS, TPOLY.
  if nargin ~= 1
    arity('subvectors', nargin, 1, 1, 'subvectors(F)');
  end
  n = F.n;
end

%!assert (subvectors (tpoly ([2; 1], 3)), [2; 1])
