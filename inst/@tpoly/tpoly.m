function F = tpoly(varargin)
%TPOLY  Taylor maps as truncated power series: algebra, composition, inversion, flows, ODE transfer maps, normal forms.
%   A tpoly is a p-by-q array of polynomials in N variables x1..xN, all
%   truncated at the order D (degrees 0..D, 0 <= D <= 50), with real or
%   complex coefficients. The variables are grouped in sub-vectors whose
%   lengths the column n lists (N = sum(n)), as in the size matrices of
%   the compiled functions: for instance n = [2; 1] for two phase-space
%   variables and one parameter. Arithmetic, elementary functions,
%   composition, inversion, derivatives, Lie series and flows of vector
%   fields all keep the result truncated at D.
%
%   Construction
%     x = tpoly(n, D)           the variables: N-by-1, component k is x_k
%                               (the identity map)
%     F = tpoly(C, n, D)        from a coefficient matrix C (numel-by-1 array)
%     F = tpoly(C, n, D, [p q]) the same as a p-by-q array
%     F = tpoly(F)              F itself
%   C has p*q rows, the entries of the array row by row (row k+1 holds
%   entry (floor(k/q)+1, mod(k,q)+1), the matrix layout of polprod), and
%   ntrmsum(N, 0, D) columns, the monomials of degrees 0..D in the reduced
%   order of the sub-vectors n (see pows). It is the layout the compiled
%   functions take, so coeffs(F) can be handed to them directly.
%
%   Access
%     [C, n, D] = coeffs(F)     the coefficient matrix, sub-vectors, order
%     size, numel, length, ndims, isempty, end, F(i), F(i,j), F(:,k),
%     F(i) = G, F(i) = [], [A; B], [A, B], F.', F' (conjugating),
%     reshape(F, p, q), cat(dim, A, B, ...), repmat(F, m, n),
%     resize(F, m, n), num2cell(F), arrayfun(f, F) (f on each entry)
%     coeff(F, E)               coefficients of the exponent rows E (K-by-N)
%     setcoeff(F, E, V)         F with those coefficients set to V
%     [E, V] = terms(F)         exponents and coefficients of non-zero terms
%     constant(F)               the values at 0, a p-by-q array
%     linear(F)                 numel(F)-by-N first-degree coefficients
%                               (the Jacobian at 0)
%     order(F), nvars(F), subvectors(F), truncate(F, d)
%     real(F), imag(F), conj(F), isreal(F)
%     disp(F), display(F)       a table of coefficient, degree, exponents
%     char(F), char(F, names)   one line per entry: 1 + 2*x1 - 3*x1^2*x2
%
%   Algebra (truncated at D; numbers and numeric arrays mix in as
%   constants, a scalar broadcasts)
%     F + G, F - G, -F, F .* G, F ./ G, F .^ k (k an integer of any sign,
%     or real when the constant part is positive), F * G (matrix product),
%     a * F (number or numeric matrix times a tpoly), F / a (by a number),
%     F ^ k (matrix power of a square F, k an integer >= 0)
%   Elementary functions, elementwise: the Taylor series at the constant
%   part applied to the rest
%     exp, log, sqrt, sin, cos, tan, sinh, cosh, tanh, asin, acos, atan
%   Mixing: operands need the same sub-vectors; of two orders the result
%   takes the smaller; real and complex operands give a complex result.
%   Logical values count as numbers, characters do not. Where a constant
%   part makes a coefficient overflow (exp(1000 + x1)), it is Inf as in
%   the mathematics, or the call ends in an overflow error; never NaN.
%
%   Limits: at most 2^31 - 1 monomials (columns), ntrmsum(N, 0, D) =
%   binom(N + D, D): tpoly(100, 8) and tpoly(20, 20) are refused. A map
%   without variables (n = [], 0 or [0; 0]) is an array of constants.
%
%   Maps
%     evaluate(F, X)            values at the points X (N-by-K, one per
%                               column): numel(F)-by-K, rows in F(:) order
%     compose(F, G)             composition F(G(x)); G read as G(:)
%     translate(F, a)           F re-expanded about a: x -> F(a + x)
%     mapinv(F)                 inversion: the inverse map (parameters kept)
%     deriv(F, k), integ(F, k)  derivative and antiderivative in x_k
%     jacobian(F)               numel(F)-by-N tpoly, rows in F(:) order
%   Vector fields, flows and Hamiltonian maps
%     lie(F, G)                 Lie derivative of F along the field G(:)
%     liebracket(X, Y)          Lie bracket of two vector fields
%     flow(G, T), flow(G, T, F) time-T map of x' = G(x) for any T (Lie
%                               series with scaling and squaring), and F
%                               transported along it
%     hamfield(H, np)           the field (dH/dp1, -dH/dx1, ...) of H
%     poisson(F, G, np)         Poisson bracket over the pairs (x_i, p_i)
%     issymplectic(M, tol)      J'*S*J = S through degree D-1
%   Transfer maps of ODEs (jet transport)
%     [t, X] = ode78(f, tspan, X0), ode45(...)   the user's field f(t, x)
%                               integrated on a tpoly state X0 (typically
%                               x0 + tpoly(n, D)): X(k, :) is the Taylor
%                               map at t(k); with odeset('Events', g) also
%                               te, Xe, ie: the time of flight and the
%                               Poincare map as tpoly
%   Normal forms of maps
%     S = normalform(M)         tunes, amplitude detuning, chromaticity,
%                               the normalizing map and the resonance terms
%                               of a symplectic map about a fixed point
%   More on arrays and series
%     sum, prod, trace, det, inv, A \ B, B / A (square A, degree by degree)
%     F == G, F ~= G, isequal(F, G)   equal coefficients (no error)
%     norm(F)                   the series sqrt(sum(F .* conj(F))) of a vector
%     cnorm(F), cnorm(F, 'deg') largest absolute coefficient (per degree)
%     chop(F, tol), part(F, k), part(F, [k1 k2]), nonlinear(F)
%     char(F, tol), disp(F, tol) leave out terms of size <= tol
%   abs, sign, <, >, <=, >=, double, logical, max, min, sort, floor, ...
%   have no meaning for a truncated series: they raise
%   polytrunc:<function>:undefined and say what to use instead
%   (constant(F), evaluate(F, X)).
%
%   Entry order: everything a user sees of a matrix-shaped tpoly follows
%   MATLAB's linear index order F(:), the order of F(k): linear, coeff,
%   terms, the rows of jacobian and evaluate, the components of an inner
%   map (compose) and of a field (lie, flow). Only coeffs(F) and the C of
%   tpoly(C, n, D, [p q]) hold the entries row by row, the layout of the
%   compiled functions.
%
%   Help for each method: in Octave a method of the class folder is found
%   as help @tpoly/NAME (help @tpoly/flow, demo @tpoly/flow), since help
%   NAME searches only functions on the path; in MATLAB, help tpoly/NAME.
%
%   Errors: every misuse ends in one error whose identifier is
%   polytrunc:<function>:<what>, <function> the function called, e.g.
%   polytrunc:compose:subvectors. The <what> a program may catch:
%     nargin       wrong number of arguments
%     nottpoly     an argument that must be a tpoly is not
%     operand      an operand of a class that does not mix in (cell, char,
%                  struct, function handle, sparse)
%     shape, components, dim, dims   sizes that do not fit
%     subvectors   operands over different sub-vectors
%     order, degree, index, exponent, exponents, base, point, points,
%     time, tol, np, names, option, options, values   a bad argument
%     nonfinite    NaN or Inf where a finite value is needed
%     size, memory more monomials than 2^31 - 1, or than memory holds
%     overflow     coefficients that overflow (never returned as NaN)
%     zero, pole, branch, singular   a constant part where the function
%                  or the inverse does not exist
%     accuracy, convergence   flow cannot reach rounding accuracy
%     undefined    a function without meaning for truncated series
%   normalform adds resonance, resonances, unstable, symplectic,
%   fixedpoint; ode45 and ode78 add field, assignment, tspan, state,
%   events, refine and tolerance (the tolerance cannot be met).
%
%   Example
%     x = tpoly(2, 3);                  % x1, x2 up to degree 3
%     F = 1 + 2*x(1) - 3*x(1)^2*x(2);
%     char(F)                           % ans = 1 + 2*x1 - 3*x1^2*x2
%     coeff(F, [2 1])                   % ans = -3
%     char(exp(x(1)))                   % 1 + x1 + 0.5*x1^2 + ...
%
%   See also POLYTRUNC, POWS, POLPROD, SUBST, GRADMAT, LIEDV, TPOLYMUL.
  if nargin == 1 && isa(varargin{1}, 'tpoly')
    F = varargin{1};
    return
  end
  if nargin == 2
    [n, N] = check_subvectors(varargin{1});
    D = check_order(varargin{2});
    ncols = column_count(N, D, 'tpoly');
    check_memory(N * ncols);
    try
      c = zeros(N, ncols);
    catch
      error('polytrunc:tpoly:memory', ['tpoly: no memory for the %d-by-%d coefficients of ', ...
            'the variables; use fewer variables or a lower order.'], N, ncols);
    end
    if D >= 1
      c(:, 2:N + 1) = eye(N);
    end
    F = class(struct('c', c, 'n', n, 'd', D, 'sz', [N 1], 'k', shape_key(n, D)), 'tpoly');
    return
  end
  if nargin < 3 || nargin > 4
    error('polytrunc:tpoly:nargin', ['tpoly: call tpoly(n, D) for the variables, ', ...
          'tpoly(C, n, D) or tpoly(C, n, D, [p q]) for a coefficient matrix.']);
  end
  c = varargin{1};
  [n, N] = check_subvectors(varargin{2});
  D = check_order(varargin{3});
  if ~isnumeric(c) || ~ismatrix(c) || issparse(c)
    error('polytrunc:tpoly:coeffs', 'tpoly: C must be a full numeric matrix of coefficients.');
  end
  ncols = column_count(N, D, 'tpoly');
  if nargin == 4
    sz = varargin{4};
    if ~(isnumeric(sz) || islogical(sz)) || issparse(sz) || numel(sz) ~= 2 || ~isreal(sz) || ...
       any(~isfinite(sz)) || any(sz < 0) || any(sz ~= fix(sz))
      error('polytrunc:tpoly:shape', ['tpoly: the shape must be [p q], two finite real ', ...
            'integers >= 0.']);
    end
    sz = double(reshape(sz, 1, 2));
  else
    sz = [size(c, 1) 1];
  end
  if size(c, 1) ~= sz(1) * sz(2) || size(c, 2) ~= ncols
    error('polytrunc:tpoly:coeffs', ['tpoly: C must be %d-by-%d (one row per entry of the ', ...
          '%d-by-%d array, ntrmsum(%d, 0, %d) columns), not %d-by-%d.'], sz(1) * sz(2), ...
          ncols, sz(1), sz(2), N, D, size(c, 1), size(c, 2));
  end
  if ~isa(c, 'double')
    try
      c = double(c);
    catch
      error('polytrunc:tpoly:memory', ['tpoly: no memory to convert the %d-by-%d coefficients ', ...
            'to double; give C as a double matrix.'], size(c, 1), size(c, 2));
    end
  end
  F = class(struct('c', c, 'n', n, 'd', D, 'sz', sz, 'k', shape_key(n, D)), 'tpoly');
end

function check_memory(m)
% The identity map is built here, so the allocation is this call's own:
% one that the machine cannot hold is refused before Octave tries it (a
% zero-filled matrix beyond the physical memory would page for hours).
  bytes = 8 * m;
  if bytes <= 2^30
    return
  end
  avail = Inf;
  try
    [~, sys] = memory();
    avail = sys.PhysicalMemory.Available;
  catch
  end
  if bytes > avail
    error('polytrunc:tpoly:memory', ['tpoly: the variables need %.3g GB of coefficients, ', ...
          'more than the %.3g GB of memory available; use fewer variables or a lower order.'], ...
          bytes / 2^30, avail / 2^30);
  end
end

function [n, N] = check_subvectors(n)
  if ~isnumeric(n) || ~isreal(n) || issparse(n) || (~isvector(n) && ~isempty(n)) || ...
     numel(n) > 50 || any(n < 0) || any(n ~= fix(n)) || sum(n) > 100
    error('polytrunc:tpoly:subvectors', ['tpoly: n must be a column of at most 50 ', ...
          'sub-vector lengths, integers >= 0 adding up to at most 100 variables.']);
  end
  n = double(n(:));
  N = sum(n);
end

function D = check_order(D)
  if ~isnumeric(D) || ~isscalar(D) || ~isreal(D) || issparse(D) || ~(D >= 0 && D <= 50) || ...
     D ~= fix(D)
    error('polytrunc:tpoly:order', 'tpoly: the order D must be an integer from 0 to 50.');
  end
  D = double(D);
end

%!test
%! x = tpoly ([2; 1], 2);
%! [C, n, D] = coeffs (x);
%! assert (n, [2; 1]);
%! assert (D, 2);
%! % columns 1, x1, x2, x3, x1^2, x1*x2, x2^2, x1*x3, x2*x3, x3^2
%! assert (C, [zeros(3, 1), eye(3), zeros(3, 6)]);
%! assert (size (x), [3 1]);
%!test
%! F = tpoly ([1 2 0; 3 0 4], 2, 1, [1 2]);
%! assert (size (F), [1 2]);
%! assert (numel (F), 2);
%!test
%! x = tpoly (3, 0);
%! assert (coeffs (x), zeros (3, 1));
%!error <C must be 2-by-3> tpoly (zeros (2, 4), 2, 1)
%!error <C must be 1-by-3> tpoly (zeros (2, 3), 2, 1, [1 1])
%!error <order D must be an integer> tpoly (2, 51)
%!error <order D must be an integer> tpoly (2, 1.5)
%!error <sub-vector lengths> tpoly ([2; -1], 3)
%!error <call tpoly\(n, D\)> tpoly (1, 2, 3, 4, 5)
%!test
%! % the example of the help text
%! x = tpoly (2, 3);
%! F = 1 + 2*x(1) - 3*x(1)^2*x(2);
%! assert (char (F), '1 + 2*x1 - 3*x1^2*x2');
%! assert (coeff (F, [2 1]), -3);
%! assert (char (exp (x(1))), '1 + x1 + 0.5*x1^2 + 0.166666666666667*x1^3');
%!demo
%! % The Taylor map of (x, y) -> (cos(x) + y^2, x exp(y)) at order 3,
%! % as tables and as text with names of one's own
%! z = tpoly (2, 3);
%! F = [cos(z(1)) + z(2)^2; z(1) .* exp(z(2))]
%! char (F, {'x', 'y'})
%!error <352025629371 monomials> tpoly (100, 8)
%!error <9.0e\+15 monomials> tpoly (100, 50)
%!error <two finite real integers> tpoly (ones (2, 10), 2, 3, [2 1i])
%!error <two finite real integers> tpoly (ones (2, 10), 2, 3, [Inf 0])
