function X = inv(A, varargin)
%INV  Inverse of a square tpoly matrix (Taylor maps), truncated at its order.
%   X = inv(A) is A \ eye(p) for a p-by-p tpoly A whose constant part is
%   invertible, found degree by degree (see mldivide): A * X and X * A are
%   the identity to the order of A. For the inverse of a map under
%   composition use mapinv.
%
%   Example
%     x = tpoly(1, 3);
%     char(inv(1 + x))           % 1 - x1 + x1^2 - x1^3
%
%   See also MLDIVIDE, MAPINV, DET, TPOLY.
  arity('inv', nargin, 1, 1, 'inv(A) with a square tpoly A');
  sz = size(A);
  if sz(1) ~= sz(2)
    error('polytrunc:inv:shape', 'inv: A is %dx%d; only a square matrix has an inverse.', ...
          sz(1), sz(2));
  end
  X = left_divide(A, eye(sz(1)), 'inv');
end

%!test
%! x = tpoly (2, 3);
%! A = [1 + x(1), x(2); 2 * x(2), 3 - x(1) .* x(2)];
%! I = [1 0; 0 1];
%! assert (cnorm (A * inv (A) - I) < 1e-14);
%! assert (cnorm (inv (A) * A - I) < 1e-14);
%!error id=polytrunc:inv:singular inv ([tpoly(1, 1), 1; 1, tpoly(1, 1)] * 0 + 1)
%!error id=polytrunc:inv:shape inv (tpoly (2, 1))
