%LENGTH  Length of a tpoly array (Taylor map): the larger of its sizes, 0 when empty.
%
%   See also SIZE, NUMEL, TPOLY.
function m = length(F)
  if F.sz(1) * F.sz(2) == 0
    m = 0;
  else
    m = max(F.sz);
  end
end

%!assert (length (tpoly (3, 1)), 3)
