function H = flow(G, T, F)
%FLOW  Time-T flow of a vector field as a Taylor map, by its Lie series.
%   H = flow(G, T) is the time-T map of the flow of x' = G(x), the tpoly G
%   a vector field (one component per variable), as the Lie series
%     H = sum over k of T^k/k! L_G^k(x),   L_G F = lie(F, G),
%   truncated at the order of G. H = flow(G, T, F) transports the tpoly F
%   along the flow instead: sum over k of T^k/k! L_G^k(F), the Taylor map
%   of F(phi_T(x)), truncated at the smaller order. T is a number, real or
%   complex.
%
%   The series is summed until a term vanishes, or until two terms in a row
%   fall below the rounding of the sum; when that does not happen within
%   300 terms (T large against the field's rates), flow stops with an
%   error: take a smaller T and compose the map with itself, since
%   phi_2T = phi_T o phi_T. The same helps accuracy: where the terms grow
%   large before they fall (T long against the field's rates), their
%   rounding remains in the sum.
%
%   Where G has a constant part, L_G lowers degrees, so terms above the
%   order that the truncation dropped would reach the degrees kept: expand
%   G about a fixed point (or a point of the orbit) so that G(0) = 0, as
%   with compose.
%
%   Example
%     % The rotation x' = (x2, -x1): the flow is a rotation by the angle T.
%     G = tpoly([0 0 1; 0 -1 0], 2, 1);
%     H = flow(G, pi/6);
%     evaluate(H, [1; 0])              % [cos(pi/6); -sin(pi/6)]
%
%   See also LIE, LIEBRACKET, COMPOSE, LIEDV.
if nargin < 2
  error('polytrunc:flow:nargin', 'flow: call flow(G, T) or flow(G, T, F).');
end
if ~isa(G, 'tpoly')
  error('polytrunc:flow:notTpoly', 'flow: the vector field G must be a tpoly, as from tpoly(n, D).');
end
if nargin < 3
  c = zeros(sum(G.n), size(G.c, 2));
  c(:, 2:sum(G.n) + 1) = eye(sum(G.n));
  F = G;
  F.c = c;
  F.sz = [sum(G.n) 1];
end
checkfield('flow', F, G, 'the vector field G');
if ~isnumeric(T) || ~isscalar(T) || ~isfinite(T)
  error('polytrunc:flow:time', 'flow: the time T must be one finite number.');
end
d = min(F.d, G.d);
ncols = ntrmsum(sum(F.n), 0, d);
term = F.c(:, 1:ncols);
H = F;
H.d = d;
if sum(F.n) == 0 || isempty(term)
  H.c = term;
  return;
end
g = G.c;
promote = ~isreal(g) || ~isreal(T);
nf = sizemat(F);
ng = [F.n, F.n];
S = term;
small = 0;
for k = 1:300
  if promote && isreal(term)
    % liedv reads g as real when f is real; keep f complex.
    term = complex(term);
  end
  term = liedv(term, nf, [0 d], g, ng, [0 G.d], [0 d]) * (T / k);
  S = S + term;
  size_term = max(abs(term(:)));
  if ~isfinite(size_term)
    break;
  end
  if size_term == 0
    H.c = S;
    return;
  end
  if size_term <= eps * max(abs(S(:)))
    small = small + 1;
    if small == 2
      H.c = S;
      return;
    end
  else
    small = 0;
  end
end
error('polytrunc:flow:convergence', ['flow: the Lie series did not converge within 300 terms; ', ...
      'take a smaller T (for example T/2) and compose the map with itself.']);
end

%!test
%! % A linear field x' = A x: the flow is expm(T*A) x, at every order.
%! A = [0.1 1 0; -1 -0.2 0.3; 0 0.5 -0.4];
%! C = zeros (3, ntrmsum (3, 0, 3)); C(:, 2:4) = A;
%! H = flow (tpoly (C, [2; 1], 3), 0.7);
%! [c, n, D] = coeffs (H);
%! assert (c(:, 2:4), expm (0.7 * A), 1e-14);
%! assert (c(:, [1, 5:end]), zeros (3, 17), 1e-15);
%!test
%! % x' = x^2 from x: x/(1 - T x) = x + T x^2 + T^2 x^3 + ...
%! T = 0.3;
%! H = flow (tpoly ([0 0 1 0 0 0], 1, 5), T);
%! assert (coeffs (H), [0, T.^(0:4)], 1e-15);
%! % F = x^2 transported: (x/(1 - T x))^2 = x^2 + 2T x^3 + 3T^2 x^4 + ...
%! H2 = flow (tpoly ([0 0 1 0 0 0], 1, 5), T, tpoly ([0 0 1 0 0 0], 1, 5));
%! assert (coeffs (H2), [0 0 1 2*T 3*T^2 4*T^3], 1e-15);
%!test
%! % x' = x over the imaginary time i: exp(i) x, complex from real G.
%! H = flow (tpoly ([0 1], 1, 1), 1i);
%! assert (coeffs (H), [0 exp(1i)], 1e-15);
%!error <did not converge> flow (tpoly ([0 1], 1, 1), 1e4)
%!error <one finite number> flow (tpoly (2, 1), [1 2])
%!error <one component per variable> flow (tpoly (zeros (1, 3), 2, 1), 1)
%!demo
%! % The pendulum's time-1 map at order 5, printed; its linear part has
%! % determinant 1 (the flow preserves area).
%! x = tpoly (2, 5);
%! P = flow ([x(2); -sin(x(1))], 1);
%! disp (char (P))
%! det (linear (P))
