function tpoly_flow_octave_bench(runs)
  % tpoly_flow_octave_bench([runs]): the cost of flow, which splits the
  % time and squares the map wherever the Lie series alone would lose
  % accuracy, end to end, each against a baseline timed in the same run
  % (median over the runs, default 5, after one untimed warm-up), on the
  % quadratic 6-variable field without constant part of
  % tpoly_maps_octave_bench at order 8:
  %   short  flow(G, 0.5), where the plain Lie series is accurate too,
  %          against the liedv calls of that series made directly, over
  %          the same degree ranges and as many terms as flow sums
  %          (target: at most 1.2);
  %   long   flow(G, 40) against the time-1 map flow(G, 1) composed 40
  %          times, each composition one subst call over degrees 1..8
  %          (target: at most 1, no dearer than composing a short map).
  % Each line also gives how far the two results agree, and for the
  % plain series the growth of its terms over its sum.
  % Run with build/mex (plug-ins and the class folder) on the path:
  %   octave-cli --eval "addpath('build/mex'); addpath('bench'); tpoly_flow_octave_bench"
  if nargin < 1
    runs = 5;
  end
  N = 6;
  D = 8;
  % The draws of tpoly_maps_octave_bench before its field, so that the
  % field is the same one.
  rand('seed', 42);
  rand(N, ntrmsum(N, 0, D));
  rand(N, 1e4);
  g = zeros(N, ntrmsum(N, 0, D));
  g(:, 2:ntrmsum(N, 0, 2)) = 0.5 * (rand(N, ntrmsum(N, 1, 2)) - 0.5);
  G = tpoly(g, N, D);
  g1 = g(:, 2:end);
  fprintf('%-6s %12s %12s %8s %8s %12s\n', 'case', 'median ms', 'baseline ms', 'ratio', ...
          'target', 'difference');

  T = 0.5;
  [terms, growth] = lie_terms(g1, N, D, T);
  [t, tb] = paired_median(@() flow(G, T), @() lie_series(g1, N, D, T, terms), runs);
  S = lie_series(g1, N, D, T, terms);
  C = coeffs(flow(G, T));
  report('short', t, tb, 1.2, max(max(abs(C(:, 2:end) - S))) / max(abs(S(:))));
  fprintf('       (%d terms of the plain series, its terms at most %.2f times its sum)\n', ...
          terms, growth);

  T = 40;
  [t, tb] = paired_median(@() flow(G, T), @() composed(G, N, D, T), runs);
  P = composed(G, N, D, T);
  C = coeffs(flow(G, T));
  report('long', t, tb, 1, max(max(abs(C(:, 2:end) - P))) / max(abs(P(:))));
  fprintf('       (flow(G, 40) against flow(G, 1) composed 40 times; largest coefficient %.1e)\n', ...
          max(abs(P(:))));
end

function report(label, t, tb, target, difference)
  fprintf('%-6s %12.2f %12.2f %8.2f %8s %12.1e\n', label, 1e3 * t, 1e3 * tb, t / tb, ...
          sprintf('<= %.1f', target), difference);
end

function [k, growth] = lie_terms(g1, N, D, T)
  % The number of terms flow sums, until two in a row fall below the
  % rounding of the sum, and the largest term over the sum.
  term = [eye(N), zeros(N, ntrmsum(N, 2, D))];
  S = term;
  top = 0;
  small = 0;
  k = 0;
  while small < 2
    k = k + 1;
    term = liedv(term, [N N], [1 D], g1, [N N], [1 D], [1 D]) * (T / k);
    S = S + term;
    top = max(top, max(abs(term(:))));
    if max(abs(term(:))) <= eps * max(abs(S(:)))
      small = small + 1;
    else
      small = 0;
    end
  end
  growth = top / max(abs(S(:)));
end

function S = lie_series(g1, N, D, T, terms)
  % The plain Lie series over degrees 1..D: the field and the terms have
  % no constant part.
  term = [eye(N), zeros(N, ntrmsum(N, 2, D))];
  S = term;
  for k = 1:terms
    term = liedv(term, [N N], [1 D], g1, [N N], [1 D], [1 D]) * (T / k);
    S = S + term;
  end
end

function P = composed(G, N, D, T)
  % The time-1 map composed with itself up to time T, degrees 1..D.
  C = coeffs(flow(G, 1));
  P1 = C(:, 2:end);
  P = P1;
  for k = 2:T
    P = subst(P1, [N N], [1 D], P, [N N], [1 D], [1 D]);
  end
end
