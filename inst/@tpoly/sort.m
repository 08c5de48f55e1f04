function varargout = sort(varargin)
%SORT  Sorting: no meaning for a Taylor map (truncated series); sort constant(F), then index F.
%   sort(F) with a tpoly F is an error with the identifier
%   polytrunc:sort:undefined: series have no order to sort by. Instead, sort
%   numbers and index F with the permutation, as [~, k] = sort(constant(F));
%   F(k). It applies to matrix-shaped values alike.
%
%   Example
%     x = tpoly(2, 3);
%     F = x + [2; 1];
%     [~, k] = sort(constant(F)); G = F(k);   % the entries in the order of their values at 0
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('sort', ...
            ['series have no order to sort by'], ...
            ['sort numbers and index F with the permutation, as [~, k] = sort(constant(F)); ', ...
             'F(k)']);
end

%!error id=polytrunc:sort:undefined sort (tpoly (2, 2))
