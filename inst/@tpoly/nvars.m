function N = nvars(F, varargin)
%NVARS  Number of variables of a tpoly (Taylor map): N = sum(subvectors(F)).
%   The same for every entry of F, whatever its shape.
%
%   Example
%     x = tpoly([2; 1], 3);
%     nvars(x)                   % 3
%
%   See also SUBVECTORS, ORDER, TPOLY.
  if nargin ~= 1
    arity('nvars', nargin, 1, 1, 'nvars(F)');
  end
  N = sum(F.n);
end

%!assert (nvars (tpoly ([2; 1], 3)), 3)
