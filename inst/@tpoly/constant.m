%CONSTANT  Constant part of a tpoly (Taylor map): its values at 0.
%   A = constant(F) is the p-by-q numeric array of the degree-0
%   coefficients of the p-by-q tpoly F.
%
%   See also LINEAR, COEFF, TPOLY.
function A = constant(F, varargin)
  if nargin ~= 1
    arity('constant', nargin, 1, 1, 'constant(F)');
  end
  A = reshape(F.c(:, 1), F.sz(2), F.sz(1)).';
end

%!assert (constant (tpoly ([1 9; 2 9; 3 9; 4 9], 1, 1, [2 2])), [1 2; 3 4])
