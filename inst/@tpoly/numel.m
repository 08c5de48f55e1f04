%NUMEL  Number of entries of a tpoly array (Taylor map).
%   numel(F) is p*q for a p-by-q tpoly; numel(F, i, j) is the number of
%   entries the index F(i, j) selects.
%
%   See also SIZE, TPOLY.
function m = numel(F, varargin)
  if nargin == 1
    m = F.sz(1) * F.sz(2);
  else
    m = 1;
    for k = 1:numel(varargin)
      if ischar(varargin{k}) && strcmp(varargin{k}, ':')
        if numel(varargin) == 1
          m = m * F.sz(1) * F.sz(2);
        else
          m = m * F.sz(min(k, 2));
        end
      else
        m = m * numel(varargin{k});
      end
    end
  end
end

%!test
%! F = tpoly (zeros (6, 3), 2, 1, [2 3]);
%! assert (numel (F), 6);
%! assert (numel (F, 1, ':'), 3);
