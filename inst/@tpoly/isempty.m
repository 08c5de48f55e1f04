function t = isempty(F)
%ISEMPTY  True for a tpoly array (Taylor map) without entries.
%   isempty(F) is true when size(F) has a zero: a 0-by-q or p-by-0 array.
%
%   Example
%     x = tpoly(2, 2);
%     isempty(x)                 % false
%     isempty(x([]))             % true
%
%   See also SIZE, NUMEL, TPOLY.
  t = F.sz(1) * F.sz(2) == 0;
end

%!assert (isempty (tpoly (2, 1)([])))
%!assert (! isempty (tpoly (2, 1)))
