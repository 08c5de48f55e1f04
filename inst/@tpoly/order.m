function D = order(F, varargin)
%ORDER  Order of a tpoly (Taylor map): the highest degree D it keeps.
%   The same for every entry of F, whatever its shape.
%
%   Example
%     x = tpoly(2, 3);
%     order(x)                   % 3
%     order(x .* truncate(x, 2)) % 2, the smaller order
%
%   See also TRUNCATE, NVARS, TPOLY.
  if nargin ~= 1
    arity('order', nargin, 1, 1, 'order(F)');
  end
  D = F.d;
end

%!assert (order (tpoly (2, 7)), 7)
