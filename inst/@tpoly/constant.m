function A = constant(F, varargin)
%CONSTANT  Constant part of a tpoly (Taylor map): its values at 0.
%   A = constant(F) is the p-by-q numeric array of the degree-0
%   coefficients of the p-by-q tpoly F.
%   It keeps the shape of F, entry (i, j) the value of F(i, j) at 0.
%
%   Example
%     x = tpoly(2, 2);
%     constant([1 + x(1), x(2); 2 * x(1), 3])   % [1 0; 0 3]
%
%   See also LINEAR, COEFF, TPOLY.
  if nargin ~= 1
    arity('constant', nargin, 1, 1, 'constant(F)');
  end
  A = reshape(F.c(:, 1), F.sz(2), F.sz(1)).';
end

%!assert (constant (tpoly ([1 9; 2 9; 3 9; 4 9], 1, 1, [2 2])), [1 2; 3 4])
