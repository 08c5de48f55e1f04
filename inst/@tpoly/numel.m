function m = numel(F, varargin)
%NUMEL  Number of entries of a tpoly array (Taylor map).
%   numel(F) is p*q for a p-by-q tpoly. numel(F, i, j), which MATLAB and
%   Octave ask before an index expression, is 1: any index of a tpoly
%   gives one tpoly value.
%
%   Example
%     x = tpoly(2, 2);
%     numel([x, x])              % 4
%
%   See also SIZE, TPOLY.
  if nargin == 1
    m = F.sz(1) * F.sz(2);
  else
    m = 1;
  end
end

%!test
%! F = tpoly (zeros (6, 3), 2, 1, [2 3]);
%! assert (numel (F), 6);
%! assert (numel (F, 1, ':'), 1);
