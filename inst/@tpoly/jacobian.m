function J = jacobian(F)
%JACOBIAN  Jacobian matrix of a Taylor map (truncated power series).
%   J = jacobian(F) is the numel(F)-by-N tpoly of the partial derivatives
%   of F, N = nvars(F): J(i, v) = dF_i/dx_v, with the entries of F taken in
%   the order of its coefficient rows (row by row). J has the sub-vectors
%   and the order D of F; its degree-D terms are zero, since they would
%   come from terms of F above D. constant(J) is linear(F).
%
%   Example
%     F = tpoly([0 0 0 0 1 0; 0 0 0 1 0 0], 2, 2);   % (x1*x2, x1^2)
%     J = jacobian(F);                 % [x2 x1; 2*x1 0]
%     evaluate(J, [3; 5])              % [5 3; 6 0]
%
%   See also DERIV, LIE, GRADMAT.
if ~isa(F, 'tpoly')
  error('polytrunc:jacobian:notTpoly', 'jacobian: F must be a tpoly, as from tpoly(n, D).');
end
N = sum(F.n);
p = size(F.c, 1);
J = F;
J.sz = [p N];
if N == 0 || p == 0
  J.c = zeros(0, size(F.c, 2));
  return;
end
% gradmat lists the derivatives of entry r+1 in rows r*N+1..r*N+N: the
% p-by-N matrix row by row, the layout of a tpoly array.
nf = [zeros(size(F.n)), F.n];
nf(1) = p;
J.c = gradmat(F.c, nf, [0 F.d], F.n, [0 F.d]);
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
