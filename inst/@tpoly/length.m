function m = length(F)
%LENGTH  Length of a tpoly array (Taylor map): the larger of its sizes, 0 when empty.
%   For a p-by-q array, max(p, q) (0 when p or q is 0), as for a numeric array.
%
%   Example
%     x = tpoly(3, 2);
%     length(x)                  % 3
%     length([x, x])             % 3
%
%   See also SIZE, NUMEL, TPOLY.
  if F.sz(1) * F.sz(2) == 0
    m = 0;
  else
    m = max(F.sz);
  end
end

%!assert (length (tpoly (3, 1)), 3)
