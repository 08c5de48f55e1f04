function F = truncate(F, d, varargin)
%TRUNCATE  Cut a tpoly (Taylor map, truncated power series) to a lower order.
%   truncate(F, d) keeps the terms of degrees 0..d, 0 <= d <= order(F).
%   A matrix-shaped F keeps its shape; every entry is cut alike.
%
%   Example
%     x = tpoly(1, 4);
%     coeffs(truncate(exp(x), 2))   % [1 1 1/2]
%
%   See also ORDER, TPOLY.
  if nargin ~= 2
    arity('truncate', nargin, 2, 2, 'truncate(F, d), d the new order');
  end
  if ~isnumeric(d) || ~isscalar(d) || ~isreal(d) || issparse(d) || ~(d >= 0 && d <= F.d) || ...
     d ~= fix(d)
    error('polytrunc:truncate:order', ['truncate: the new order must be an integer from 0 ', ...
          'to order(F) = %d; a truncated series cannot be extended.'], F.d);
  end
  F.c = F.c(:, 1:column_count(sum(F.n), d, 'truncate'));
  F = with_order(F, double(d));
end

%!test
%! x = tpoly (1, 5);
%! F = truncate (exp (x), 2);
%! assert (order (F), 2);
%! assert (coeffs (F), [1 1 0.5]);
%!error <from 0 to order\(F\) = 5> truncate (tpoly (1, 5), 6)
