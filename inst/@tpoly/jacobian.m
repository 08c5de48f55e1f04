function J = jacobian(F, varargin)
%JACOBIAN  Jacobian matrix of a Taylor map (truncated power series).
%   J = jacobian(F) is the numel(F)-by-N tpoly of the partial derivatives
%   of F, N = nvars(F): J(i, v) = dF(i)/dx_v, row i for the entry F(i) in
%   MATLAB's linear index order (the order of F(:), column by column for a
%   matrix-shaped F), as in linear(F). J has the sub-vectors and the order
%   D of F; its degree-D terms are zero, since they would come from terms
%   of F above D. constant(J) is linear(F), the Jacobian at 0.
%
%   Errors: polytrunc:jacobian:nottpoly (F not a tpoly).
%
%   Example
%     x = tpoly(2, 2);
%     F = [x(1)*x(2); x(1)^2];
%     J = jacobian(F);                 % [x2 x1; 2*x1 0]
%     evaluate(J, [3; 5])              % [5 3; 6 0]
%
%   See also DERIV, LIE, LINEAR, GRADMAT.
  if nargin ~= 1
    arity('jacobian', nargin, 1, 1, 'jacobian(F)');
  end
  if ~isa(F, 'tpoly')
    error('polytrunc:jacobian:nottpoly', 'jacobian: F must be a tpoly, as from tpoly(n, D).');
  end
  N = sum(F.n);
  p = size(F.c, 1);
  J = F;
  J.sz = [p N];
  if N == 0 || p == 0
    J.c = zeros(0, size(F.c, 2));
    return
  end
  % Row i of J is F(i): the rows of F.c in the order of F(:).
  c = column_major(F);
  % gradmat lists the derivatives of entry r+1 in rows r*N+1..r*N+N: the
  % p-by-N matrix row by row, the layout of a tpoly array.
  nf = size_matrix(F);
  J.c = gradmat(c, nf, [0 F.d], F.n, [0 F.d]);
end

%!test
%! % The Jacobian of the Henon-like map (1 + x2 - 1.4*x1^2 + x1*x3, 0.3*x1, x3)
%! % over (x1 x2 | x3), order 3, against its formula.
%! C = zeros (3, 20);
%! C(1, [1 3 5 8]) = [1 1 -1.4 1]; C(2, 2) = 0.3; C(3, 4) = 1;
%! F = tpoly (C, [2; 1], 3);
%! for x = [0.2 -0.5; 0.1 0.3; -0.7 1.5]
%!   expected = [-2.8*x(1) + x(3), 1, x(1); 0.3, 0, 0; 0, 0, 1];
%!   assert (evaluate (jacobian (F), x), expected, 1e-14);
%! end
%!test
%! % A 1-by-2 row: the 2-by-1 Jacobian, complex kept.
%! F = tpoly ([0 1i 0; 0 0 1], 1, 2, [1 2]);   % [i*x, x^2]
%! assert (evaluate (jacobian (F), 2), [1i; 4]);
%!test
%! % A 2-by-2 F: the rows of J, and constant(J), follow F(:) as linear(F).
%! x = tpoly (2, 3);
%! F = [x(1), 2*x(1); 3*x(2), 4*x(1)*x(2) + 5*x(2)];
%! J = jacobian (F);
%! assert (constant (J), [1 0; 0 3; 2 0; 0 5]);
%! assert (constant (J), linear (F));
%! assert (evaluate (J, [2; 7]), [1 0; 0 3; 2 0; 28 13]);
