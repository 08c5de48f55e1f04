%ORDER  Order of a tpoly (Taylor map): the highest degree D it keeps.
%
%   See also TRUNCATE, NVARS, TPOLY.
function D = order(F, varargin)
  if nargin ~= 1
    arity('order', nargin, 1, 1, 'order(F)');
  end
  D = F.d;
end

%!assert (order (tpoly (2, 7)), 7)
