function tpoly_functions_octave_bench(runs)
  % tpoly_functions_octave_bench([runs]): matrix functions of the tpoly
  % class end to end, each against a baseline timed in the same run
  % (median over the runs, default 5, after one untimed warm-up):
  %   A \ B    a 6x6 tpoly A over 6 variables at order 8 and a 6x1 B,
  %            solved degree by degree, against one product A * X (the
  %            unit of work), and against the fixed-point iteration
  %            X = A0 \ (B - A1 X) repeated D + 1 times;
  %   det      a 4x4 tpoly over 4 variables at order 8 by the expansion
  %            over column subsets, against the Leibniz sum of 24
  %            products of four entries formed with .*;
  %   norm     of a 6x1 tpoly over 6 variables at order 8, against
  %            sqrt(sum of the squares) formed entry by entry;
  %   prod     of a 1x20 tpoly over 3 variables at order 10, against a
  %            loop of .* over the entries.
  % Run with build/mex (plug-ins and the class folder) on the path:
  %   octave-cli --eval "addpath('build/mex'); addpath('bench'); tpoly_functions_octave_bench"
  if nargin < 1
    runs = 5;
  end
  fprintf('%-22s %12s %12s %8s\n', 'operation', 'median ms', 'baseline ms', 'ratio');

  N = 6;
  D = 8;
  A = random_tpoly(6, 6, N, D, 1) + 4 * eye(6);
  B = random_tpoly(6, 1, N, D, 2);
  X = A \ B;
  [t, tb] = paired_median(@() A \ B, @() A * X, runs);
  report('A \ B vs A * X', t, tb);
  [t, tb] = paired_median(@() A \ B, @() fixed_point(A, B, D), runs);
  report('A \ B vs iteration', t, tb);

  F = random_tpoly(4, 4, 4, D, 3);
  [t, tb] = paired_median(@() det(F), @() leibniz(F), runs);
  report('det 4x4 vs Leibniz', t, tb);

  V = random_tpoly(6, 1, N, D, 4) + 1;
  [t, tb] = paired_median(@() norm(V), @() by_entries(V), runs);
  report('norm vs entries', t, tb);

  P = random_tpoly(1, 20, 3, 10, 5) + 1;
  [t, tb] = paired_median(@() prod(P), @() product_loop(P), runs);
  report('prod vs .* loop', t, tb);
end

function F = random_tpoly(p, q, N, D, seed)
  % Fixed pseudo-random coefficients decaying with the column, so that the
  % series are of moderate size.
  m = ntrmsum(N, 0, D);
  k = (1:p * q).' * ones(1, m) + ones(p * q, 1) * (1:m) + seed;
  C = sin(1e3 * k) ./ (1:m);
  F = tpoly(C, N, D, [p q]);
end

function X = fixed_point(A, B, D)
  A0 = constant(A);
  A1 = A - A0;
  X = A0 \ B;
  for k = 1:D
    X = A0 \ (B - A1 * X);
  end
end

function d = leibniz(F)
  p = size(F, 1);
  P = perms(1:p);
  I = eye(p);
  d = 0 * F(1, 1);
  for r = 1:size(P, 1)
    s = P(r, :);
    term = F(1, s(1));
    for i = 2:p
      term = term .* F(i, s(i));
    end
    d = d + det(I(s, :)) * term;
  end
end

function r = by_entries(V)
  s = V(1) .* V(1);
  for k = 2:numel(V)
    s = s + V(k) .* V(k);
  end
  r = sqrt(s);
end

function r = product_loop(P)
  r = P(1);
  for k = 2:numel(P)
    r = r .* P(k);
  end
end

function report(label, t, tb)
  fprintf('%-22s %12.2f %12.2f %8.2f\n', label, 1e3 * t, 1e3 * tb, t / tb);
end
