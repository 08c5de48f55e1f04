function X = hamfield(H, np, varargin)
%HAMFIELD  Hamiltonian vector field of a Taylor map (power series) H, for flow and lie.
%   X = hamfield(H, np) is the vector field of Hamilton's equations for the
%   Hamiltonian H, a single-entry tpoly whose first 2*np variables are the
%   canonical pairs x1, p1, x2, p2, ... (interleaved):
%     X(2i-1) = dH/dp_i,   X(2i) = -dH/dx_i,   i = 1..np,
%   with zero components for the other variables (parameters, which the
%   flow then keeps). X is an N-by-1 tpoly over the sub-vectors of H, so
%   that flow(hamfield(H, np), T) is the time-T map of H and
%   lie(F, hamfield(H, np)) = poisson(F, H, np). hamfield(H) takes
%   np = N/2, every variable in a pair, when the number N of variables is
%   even.
%
%   X has the order D of H and its degree-D terms are zero: H is read as a
%   polynomial of degree D. Where H is a series cut at D, its field is
%   known only to order D - 1; build H at order D + 1 for a field, and a
%   flow, of order D. H must be a single entry: for a matrix-shaped H,
%   call hamfield on each entry H(k).
%
%   Errors: polytrunc:hamfield:nottpoly, :shape (H not a single entry),
%   :np (np not a whole number with 2*np at most the number of variables).
%
%   Example
%     % The pendulum H = p^2/2 + 1 - cos(x): the field (p, -sin(x)).
%     z = tpoly(2, 11);
%     X = hamfield(z(2)^2/2 + 1 - cos(z(1)), 1);
%     P = flow(X, 10);                 % its time-10 map at order 11
%
%   See also POISSON, ISSYMPLECTIC, FLOW, LIE, DERIV.
  if nargin > 2
    arity('hamfield', nargin, 0, 2, 'hamfield(H) or hamfield(H, np)');
  end
  if ~isa(H, 'tpoly')
    error('polytrunc:hamfield:nottpoly', 'hamfield: H must be a tpoly, as from tpoly(n, D).');
  end
  if size(H.c, 1) ~= 1
    error('polytrunc:hamfield:shape', ['hamfield: H must be a single entry, not %dx%d; call ', ...
          'hamfield on each entry H(k).'], H.sz(1), H.sz(2));
  end
  N = sum(H.n);
  if nargin < 2
    np = [];
  end
  np = phase_pairs(np, N, 'hamfield', 'H has', 'hamfield(H, np)', 0);
  X = H;
  X.c = zeros(N, size(H.c, 2));
  for i = 1:np
    dp = deriv(H, 2 * i);
    dx = deriv(H, 2 * i - 1);
    X.c(2 * i - 1, :) = dp.c;
    X.c(2 * i, :) = -dx.c;
  end
  X.sz = [N 1];
end

%!test
%! % H = x1*p1^2 + x2^2*p1: X = (2 x1 p1 + x2^2, -p1^2, 0, -2 x2 p1).
%! z = tpoly (4, 3);
%! X = hamfield (z(1)*z(2)^2 + z(3)^2*z(2), 2);
%! Y = [2*z(1)*z(2) + z(3)^2; -z(2)^2; 0*z(1); -2*z(3)*z(2)];
%! assert (coeffs (X), coeffs (Y));
%!test
%! % A parameter e in a sub-vector of its own: its component is zero.
%! z = tpoly ([2; 1], 4);
%! X = hamfield ((z(1)^2 + z(2)^2)/2 * (1 + z(3)), 1);
%! assert (coeffs (X), coeffs ([z(2)*(1 + z(3)); -z(1)*(1 + z(3)); 0*z(1)]), 1e-15);
%!error <odd number> hamfield (tpoly (3, 2)(1))
%!error <single entry> hamfield (tpoly (2, 2), 1)
%!error <whole number> hamfield (tpoly ([1 1 1], 2, 1), 2)
