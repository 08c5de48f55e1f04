%ISEMPTY  True for a tpoly array (Taylor map) without entries.
%
%   See also SIZE, NUMEL, TPOLY.
function t = isempty(F)
  t = F.sz(1) * F.sz(2) == 0;
end

%!assert (isempty (tpoly (2, 1)([])))
%!assert (! isempty (tpoly (2, 1)))
