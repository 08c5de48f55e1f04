%ORDER  Order of a tpoly (Taylor map): the highest degree D it keeps.
%
%   See also TRUNCATE, NVARS, TPOLY.
function D = order(F)
  D = F.d;
end

%!assert (order (tpoly (2, 7)), 7)
