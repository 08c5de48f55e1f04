function H = flow(G, T, F, varargin)
%FLOW  Time-T flow of a vector field as a Taylor map (transfer map), by Lie series and squaring.
%   H = flow(G, T) is the time-T map phi_T of the flow of x' = G(x), the
%   tpoly G a vector field with one component per variable, truncated at
%   the order of G: an N-by-1 tpoly. The components of G are taken in
%   MATLAB's linear index order, G(:), whatever the shape of G.
%   H = flow(G, T, F) transports the tpoly F along the flow: the Taylor map
%   of F(phi_T(x)), truncated at the smaller order, with the shape of F.
%   T is one finite number, real or complex.
%
%   Method. The Lie series phi_s = sum over k of s^k/k! L_G^k(x), with
%   L_G F = lie(F, G), is summed until its terms fall below the rounding
%   of the sum. Its terms grow before they fall when s is long against the
%   rates of the field, and their rounding would stay in the sum; so T is
%   split as s = T/2^k, with k chosen from the linear part A of G (which
%   moves the terms of degree j at rates up to j*norm(A)) and raised again
%   if the terms still grow, and phi_T = phi_s o ... o phi_s is formed by k
%   squarings phi_2s = phi_s o phi_s. Where G(0) = 0 (exactly), phi_s has
%   no constant part and each squaring is exact up to the truncation, so
%   that the result is accurate to rounding for any T, its error growing
%   at most in proportion to T as for any step-by-step integration. The
%   linear part of the result is checked against expm(T*A).
%
%   Where G has a constant part, L_G lowers degrees, so that the degrees
%   0..D of the map depend on the higher degrees of the terms of the
%   series: G and F are then taken as the polynomials they hold, and the
%   series is summed at working orders above D until two in a row agree on
%   the degrees 0..D to rounding. T is not split (compositions of maps
%   with a constant part lose the same terms, see compose). Where the
%   terms grow too much for their sum to be accurate to rounding, or the
%   working order would pass 50 or take more than max(4096, 8 times) the
%   columns of order D, as for G with a constant part over a long time,
%   flow stops with the error polytrunc:flow:accuracy: expand G about a
%   fixed point, so that G(0) = 0, or take a shorter T.
%
%   Errors: polytrunc:flow:nargin, :nottpoly, :subvectors (F and G over
%   different sub-vectors), :components (numel(G) is not the number of
%   variables), :time (T not one finite number), :nonfinite (NaN or Inf
%   among the coefficients of G or F), :accuracy (as above),
%   :convergence (the map's coefficients overflow, or the series does not
%   converge).
%
%   Example
%     % The rotation x' = (x2, -x1): the flow is a rotation by the angle T,
%     % for any T.
%     x = tpoly(2, 5);
%     H = flow([x(2); -x(1)], 100);
%     linear(H)                       % [cos(100) sin(100); -sin(100) cos(100)]
%     % The pendulum's time-10 map, at the order 5 of x.
%     P = flow([x(2); -sin(x(1))], 10);
%
%   See also LIE, LIEBRACKET, COMPOSE, HAMFIELD, LIEDV.
  if nargin > 3
    arity('flow', nargin, 0, 3, 'flow(G, T) or flow(G, T, F)');
  end
  if nargin < 2
    error('polytrunc:flow:nargin', 'flow: call flow(G, T) or flow(G, T, F).');
  end
  if ~isa(G, 'tpoly') || (nargin > 2 && ~isa(F, 'tpoly'))
    error('polytrunc:flow:nottpoly', ['flow: the vector field G and the transported F must be ', ...
          'tpoly, as from tpoly(n, D).']);
  end
  if ~isnumeric(T) || ~isscalar(T) || ~isfinite(T)
    error('polytrunc:flow:time', 'flow: the time T must be one finite number, real or complex.');
  end
  T = full(double(T));
  n = G.n;
  N = sum(n);
  if size(G.c, 1) ~= N
    error('polytrunc:flow:components', ['flow: the vector field G must have one component per ', ...
          'variable, %d, not %d.'], N, size(G.c, 1));
  end
  if nargin < 3
    F = G;
    F.c = zeros(N, size(G.c, 2));
    if G.d > 0
      F.c(:, 2:N + 1) = eye(N);
    end
    F.sz = [N 1];
  elseif numel(F.n) ~= numel(n) || any(F.n ~= n)
    error('polytrunc:flow:subvectors', ['flow: the vector field G must have the sub-vectors of ', ...
          'F ([%s ] against [%s ]); build both over the same tpoly(n, D).'], ...
          sprintf(' %d', n), sprintf(' %d', F.n));
  end
  if ~all(isfinite(G.c(:))) || ~all(isfinite(F.c(:)))
    error('polytrunc:flow:nonfinite', ['flow: the coefficients of G and F must be finite; ', ...
          'G or F has NaN or Inf among them.']);
  end
  d = min(F.d, G.d);
  ncols = ntrmsum(N, 0, d);
  f = F.c(:, 1:ncols);
  H = F;
  H = with_order(H, d);
  if N == 0 || d == 0 || isempty(f)
    % No variable to move, or nothing above the constants, which the flow keeps.
    H.c = f;
    return;
  end
  % The plug-ins hold a p-by-q array row by row; a field is read as G(:).
  g = column_major(G);
  % liedv and subst read the second operand as real when the first is;
  % Octave narrows an array with no imaginary part to real when indexed,
  % which g(:, :) does here for every shape of G.
  g = g(:, :);
  promote = ~isreal(g) || ~isreal(T);
  nf = size_matrix(F);
  if any(g(:, 1) ~= 0)
    H.c = constant_flow(F.c, g, nf, n, d, T, promote);
  else
    H.c = split_flow(f, g(:, 2:ncols), nf, n, d, T, promote, nargin > 2);
  end
end

function S = split_flow(f, g, nf, n, d, T, promote, transport)
% F o phi_T for a field g without constant part (over degrees 1..d):
% the Lie series over s = T/2^k, then k squarings.
  N = sum(n);
  ncols = size(f, 2);
  nn = [n, n];
  A = g(:, 1:N);
  k = 0;
  rate = d * norm(A) * abs(T);
  if rate > 4
    k = ceil(log2(rate / 4));
  end
  for attempt = 1:12
    s = T / 2 ^ k;
    if k == 0
      [S, growth] = lie_series(f, nf, g, nn, 1, d, s, promote);
    else
      id = [zeros(N, 1), eye(N), zeros(N, ncols - N - 1)];
      [S, growth] = lie_series(id, nn, g, nn, 1, d, s, promote);
    end
    if growth <= max_growth()
      break;
    end
    if isfinite(growth)
      k = k + max(1, ceil(log2(log(growth) / log(max_growth()))));
    else
      k = k + 2;
    end
  end
  if growth > max_growth()
    error('polytrunc:flow:convergence', ['flow: the Lie series of G does not converge for T = %g ', ...
          'even split into %d steps; scale the variables so that the rates of G are near 1.'], ...
          abs(T), 2 ^ k);
  end
  if k > 0
    % phi_2s = phi_s o phi_s; with no constant parts the composition over
    % degrees 1..d is exact up to the truncation.
    P = S(:, 2:end);
    for j = 1:k
      P = subst(P, nn, [1 d], P, nn, [1 d], [1 d]);
      if ~all(isfinite(P(:)))
        overflow(T);
      end
    end
    if ~transport
      S = [zeros(N, 1), P];
    elseif all(f(:, 1) == 0)
      S = [zeros(size(f, 1), 1), subst(as_outer(f(:, 2:end), P), nf, [1 d], P, nn, [1 d], [1 d])];
    else
      S = subst(as_outer(f, P), nf, [0 d], P, nn, [1 d], [0 d]);
    end
  end
  if ~all(isfinite(S(:)))
    overflow(T);
  end
  % The linear part of F o phi_T is F1 expm(T*A), F1 that of F: an
  % independent check of the splitting, at the rounding of 2^k steps.
  F1 = f(:, 2:N + 1);
  E = expm(T * A);
  scale = max(max(abs(F1) * abs(E)));
  err = max(max(abs(S(:, 2:N + 1) - F1 * E)));
  if err > 1024 * N * (2 ^ k + 1) * eps * scale
    error('polytrunc:flow:accuracy', ['flow: the time-%g map cannot be formed to rounding: ', ...
          'its linear part differs from expm(T*A) by %.1e of its size; take a shorter T, or ', ...
          'scale the variables so that the rates of G are near 1.'], abs(T), err / scale);
  end
end

function S = constant_flow(fc, g, nf, n, d, T, promote)
% F o phi_T for a field with a constant part, which lowers degrees: the
% degrees 0..d of the Lie series depend on those above d of its terms.
% F and G are taken as the polynomials they hold, and the series is
% summed at working orders w, w + 1, ... from the degree of F (at least
% d) until two in a row agree on the degrees 0..d to rounding. T is not
% split: composing maps with a constant part loses the same terms.
  N = sum(n);
  nn = [n, n];
  ncols = ntrmsum(N, 0, d);
  budget = max(8 * ncols, 4096);
  w = d;
  top_column = find(any(fc ~= 0, 1), 1, 'last');
  while w < 50 && ntrmsum(N, 0, w) < top_column
    w = w + 1;
  end
  first = w;
  while true
    cw = ntrmsum(N, 0, w);
    [S, growth] = lie_series(padded(fc, cw), nf, padded(g, cw), nn, 0, w, T, promote);
    if growth > max_growth()
      if isfinite(growth)
        why = sprintf('its terms grow to %.1e times the sum', growth);
      else
        why = 'its terms do not fall within 300 terms';
      end
      error('polytrunc:flow:accuracy', ['flow: the Lie series over T = %g cannot be summed to ', ...
            'rounding (%s), and T cannot be split because G has a constant part; expand G ', ...
            'about a fixed point so that G(0) = 0, or take a shorter T.'], abs(T), why);
    end
    S = S(:, 1:ncols);
    if w > first
      change = max(abs(S - last), [], 2) ./ max(max(abs(S), [], 2), realmin);
      if all(change <= 8 * max_growth() * eps)
        return;
      end
    end
    last = S;
    w = w + 1;
    if w > 50 || ntrmsum(N, 0, w) > budget
      error('polytrunc:flow:accuracy', ['flow: over T = %g the terms of degree above %d that ', ...
            'the truncation drops reach the degrees kept beyond rounding (G has a constant ', ...
            'part, which lowers degrees); expand G about a fixed point so that G(0) = 0, or ', ...
            'take a shorter T.'], abs(T), d);
    end
  end
end

function c = padded(c, cw)
% The coefficients c over the first cw columns of a higher or lower
% order, zero above their own: the reduced order runs degree by degree.
  if size(c, 2) >= cw
    c = c(:, 1:cw);
  else
    c = [c, zeros(size(c, 1), cw - size(c, 2))];
  end
end

function r = max_growth()
% Terms of the Lie series may grow by this factor over the sum: about
% two digits of rounding, reached by the bound at rate*s = 4 at most.
  r = 64;
end

function [S, growth] = lie_series(f, nf, g, ng, lo, d, s, promote)
% The Lie series sum over k of s^k/k! L_g^k(f) over degrees 0..d, and the
% largest ratio, row by row, of a term to the sum (Inf where the series
% did not converge within 300 terms). g is the field over degrees lo..d;
% with lo = 1 every term after f has no constant part, and the sum is
% kept over degrees 1..d. The constant part of a term has no
% derivative, so only degrees 1..d go to liedv.
  S = f(:, lo + 1:end);
  top = zeros(size(f, 1), 1);
  term = f(:, 2:end);
  small = 0;
  growth = Inf;
  for k = 1:300
    if promote && isreal(term)
      term = complex(term);
    end
    term = liedv(term, nf, [1 d], g, ng, [lo d], [lo d]) * (s / k);
    S = S + term;
    size_rows = max(abs(term), [], 2);
    top = max(top, size_rows);
    size_term = max(size_rows);
    if ~isfinite(size_term)
      break;
    end
    if size_term == 0
      small = 2;
    elseif size_term <= eps * max(abs(S(:)))
      small = small + 1;
    else
      small = 0;
    end
    if small == 2
      if lo == 1
        S = [f(:, 1), S];
      end
      growth = 0;
      if any(top > 0)
        growth = max(top ./ max(max(abs(S), [], 2), realmin));
      end
      return;
    end
    if lo == 0
      term = term(:, 2:end);
    end
  end
  S = [];
end

function overflow(T)
  error('polytrunc:flow:convergence', ['flow: the coefficients of the time-%g map overflow ', ...
        '(beyond the range of doubles); take a shorter T.'], abs(T));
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
%!test
%! % The rotation by a long time: cos and sin of the angle, to rounding.
%! x = tpoly (2, 6);
%! L = linear (flow ([x(2); -x(1)], 60));
%! assert (L, [cos(60) sin(60); -sin(60) cos(60)], 1e-12);
%!error <overflow> flow (tpoly ([0 1], 1, 1), 1e4)
%!error <one finite number> flow (tpoly (2, 1), [1 2])
%!error <one component per variable> flow (tpoly (zeros (1, 3), 2, 1), 1)
%!error <constant part> flow ([tpoly([0 0 1], 2, 1) + 0.1; tpoly([0 -1 0], 2, 1)] , 50)
%!demo
%! % The pendulum's time-1 map at order 5, printed; its linear part has
%! % determinant 1 (the flow preserves area).
%! x = tpoly (2, 5);
%! P = flow ([x(2); -sin(x(1))], 1);
%! disp (char (P))
%! det (linear (P))
