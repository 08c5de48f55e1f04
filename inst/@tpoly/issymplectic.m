function tf = issymplectic(M, tol, np, varargin)
%ISSYMPLECTIC  Whether a Taylor map (transfer map) is symplectic: J'*S*J = S through degree D-1.
%   tf = issymplectic(M, tol, np) is true when the Jacobian J of the
%   phase-space block of the map M, its components 1..2*np by its variables
%   1..2*np (the canonical pairs x1, p1, x2, p2, ..., interleaved), satisfies
%     J^T S J = S,   S = kron(eye(np), [0 1; -1 0]),
%   coefficient by coefficient through degree D - 1, D the order of M (the
%   degrees of J that M determines): every coefficient of J^T S J - S of
%   those degrees is at most tol * max(1, c^2), c the largest coefficient
%   of J of those degrees. The entries of J may depend on further variables
%   (parameters), and the components of M beyond the block are not looked
%   at. M is a map with one component per variable, read as M(:) whatever
%   its shape. tol defaults to 1e-10 (tol = [] too); np defaults to N/2,
%   every variable in a pair, when the number N of variables is even.
%
%   Errors: polytrunc:issymplectic:nottpoly, :components, :order (M of
%   order 0 has no Jacobian), :tol, :np.
%
%   Example
%     z = tpoly(2, 6);
%     P = flow(hamfield(z(2)^2/2 + z(1)^2/2 - z(1)^3/3, 1), 2);
%     issymplectic(P)                  % true
%     issymplectic(flow([z(2); -z(1) - 0.1*z(2)], 1))   % false: damped
%
%   See also HAMFIELD, POISSON, FLOW, JACOBIAN.
  if nargin > 3
    arity('issymplectic', nargin, 0, 3, 'issymplectic(M), issymplectic(M, tol) or issymplectic(M, tol, np)');
  end
  if ~isa(M, 'tpoly')
    error('polytrunc:issymplectic:nottpoly', ['issymplectic: M must be a tpoly map, as from ', ...
          'tpoly(n, D).']);
  end
  N = sum(M.n);
  if size(M.c, 1) ~= N
    error('polytrunc:issymplectic:components', ['issymplectic: M must have one component per ', ...
          'variable, %d, not %d.'], N, size(M.c, 1));
  end
  if M.d < 1
    error('polytrunc:issymplectic:order', ['issymplectic: M has order 0, which fixes no ', ...
          'derivative; build it at order 1 or more.']);
  end
  if nargin < 2 || isempty(tol)
    tol = 1e-10;
  end
  if ~isnumeric(tol) || ~isscalar(tol) || ~isreal(tol) || ~(tol >= 0) || ~isfinite(tol)
    error('polytrunc:issymplectic:tol', 'issymplectic: tol must be one finite number >= 0.');
  end
  if nargin < 3
    np = [];
  end
  np = phase_pairs(np, N, 'issymplectic', 'M has', 'issymplectic(M, tol, np)', 1);
  m = 2 * np;
  c = column_major(M);
  B = M;
  B.c = c(1:m, :);
  B.sz = [m 1];
  D = M.d;
  % Column a of J: the block differentiated by variable a.
  J = cell(1, m);
  for a = 1:m
    Ja = deriv(B, a);
    J{a} = Ja.c;
  end
  % (J^T S J)_ab = sum over i of J_(2i-1),a J_(2i),b - J_(2i),a J_(2i-1),b
  % for a < b (the diagonal is zero and the rest antisymmetric): one
  % product call for all pairs, m rows each.
  odd = 1:2:m;
  even = 2:2:m;
  [aa, bb] = find(triu(ones(m), 1));
  npairs = numel(aa);
  fs = zeros(m * npairs, size(M.c, 2));
  gs = fs;
  for k = 1:npairs
    r = (k - 1) * m;
    fs(r + (1:m), :) = [J{aa(k)}(odd, :); J{aa(k)}(even, :)];
    gs(r + (1:m), :) = [J{bb(k)}(even, :); -J{bb(k)}(odd, :)];
  end
  h = tpolymul(fs, gs, M.n, D);
  kept = ntrmsum(N, 0, D - 1);
  W = zeros(npairs, kept);
  for k = 1:npairs
    W(k, :) = sum(h((k - 1) * m + (1:m), 1:kept), 1);
  end
  S = kron(eye(np), [0 1; -1 0]);
  W(:, 1) = W(:, 1) - S(sub2ind([m m], aa, bb));
  c = 0;
  for a = 1:m
    c = max(c, max(max(abs(J{a}(:, 1:kept)))));
  end
  tf = max(abs(W(:))) <= tol * max(1, c ^ 2);
end

%!test
%! % The area-preserving Henon map (x, p) -> (p, -x + 0.3 p + p^2) is
%! % symplectic; with the factor b = 0.3 on x it is not (J'SJ = b S).
%! z = tpoly (2, 4);
%! assert (issymplectic ([z(2); -z(1) + 0.3*z(2) + z(2)^2]));
%! assert (! issymplectic ([z(2); -0.3*z(1) + z(2)^2]));
%!test
%! % (x + x^2, p) is symplectic in its linear part only: J'SJ = (1 + 2x) S.
%! z = tpoly (2, 3);
%! assert (! issymplectic ([z(1) + z(1)^2; z(2)]));
%! assert (issymplectic ([z(1) + z(1)^2; z(2)], 1e-10) == false);
%!error <odd number> issymplectic (tpoly (3, 2))
%!error <one component per variable> issymplectic (tpoly (2, 2)(1))
%!error <tol must be> issymplectic (tpoly (2, 2), -1)
