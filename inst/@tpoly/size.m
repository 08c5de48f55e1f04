function varargout = size(F, k)
%SIZE  Size of a tpoly array (Taylor map).
%   sz = size(F) is [p q]; size(F, k) is p, q or 1 for k = 1, 2 or more;
%   [p, q] = size(F) gives both.
%
%   Example
%     x = tpoly(3, 2);
%     size(x)                    % [3 1]
%     size(x.', 2)               % 3
%
%   See also NUMEL, RESHAPE, TPOLY.
  if nargin == 2
    if ~isnumeric(k) || ~isscalar(k) || ~isreal(k) || issparse(k) || ~(k >= 1 && k < Inf) || ...
       k ~= fix(k)
      error('polytrunc:size:dim', 'size: the dimension must be a finite positive integer.');
    end
    if k <= 2
      varargout{1} = F.sz(k);
    else
      varargout{1} = 1;
    end
  elseif nargout <= 1
    varargout{1} = F.sz;
  else
    varargout{1} = F.sz(1);
    varargout{2} = F.sz(2);
    for k = 3:nargout
      varargout{k} = 1;
    end
  end
end

%!test
%! F = tpoly (zeros (6, 3), 2, 1, [2 3]);
%! assert (size (F), [2 3]);
%! assert (size (F, 2), 3);
%! assert (size (F, 3), 1);
%! [p, q] = size (F);
%! assert ([p q], [2 3]);
%!error <finite positive integer> size (tpoly (2, 1), Inf)
