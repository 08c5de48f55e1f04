function J = linear(F, varargin)
%LINEAR  Linear part of a tpoly (Taylor map): the Jacobian at 0.
%   J = linear(F) is the numel(F)-by-N matrix of the first-degree
%   coefficients, J(i, k) the coefficient of x_k in entry i of F(:).
%   It reads F(:): a matrix-shaped F gives one row per entry.
%
%   Example
%     x = tpoly(2, 2);
%     linear([1 + x(1), 3 * x(2) - x(1)])   % [1 0; -1 3]
%
%   See also CONSTANT, JACOBIAN, TPOLY.
  if nargin ~= 1
    arity('linear', nargin, 1, 1, 'linear(F)');
  end
  N = sum(F.n);
  p = F.sz(1);
  q = F.sz(2);
  rows = (0:p - 1).' * q + (1:q);
  if F.d >= 1
    J = F.c(rows, 2:N + 1);
  else
    J = zeros(p * q, N);
  end
end

%!test
%! x = tpoly ([1; 1], 2);
%! F = [2 * x(1) - x(2) + x(1) .* x(2); 3 + 4i * x(2)];
%! assert (linear (F), [2 -1; 0 4i]);
%! assert (linear (tpoly (zeros (2, 1), 3, 0)), zeros (2, 3));
