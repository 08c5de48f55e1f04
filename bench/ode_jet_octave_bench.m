function ode_jet_octave_bench(runs)
  % ode_jet_octave_bench([runs]): jet transport by ode78 and ode45 on a
  % tpoly state, end to end, every figure a ratio against a baseline
  % timed in the same run (median over the runs, default 3):
  %   steps     the steps of the jet against the steps of the same solver
  %             on the order-0 jet of the same reference state at the same
  %             tolerance (target 1.5x), with the default error norm over
  %             every coefficient ('degree'), with JetNorm = 'domain' (the
  %             error on the box where the map's truncation is at the
  %             tolerance) and with JetNorm = 1e-2 (the error bound on
  %             deviations up to 1e-2);
  %   f share   the solver's whole time against the time spent in its
  %             calls of f, clocked in the same solves (the fastest of the
  %             runs; target 1.3x), with the default norm and 'domain';
  %   sampling  the jet against pointwise integration, by the host's own
  %             ode45 at the same tolerance, of as many sample points as
  %             the jet has coefficients: one run per point (timed on a
  %             subset and scaled), and one run of the stacked system of
  %             all points;
  %   field     a field written entry by entry against the same field
  %             written on whole vectors of entries (fewer tpoly calls).
  % Cases: the pendulum (2 variables, order 8, two periods at amplitude 2,
  % RelTol 1e-12) and the Kepler problem (4 variables, order 5, one
  % revolution at eccentricity 0.21, RelTol 1e-12).
  % Run with build/mex (plug-ins and the class folder) on the path:
  %   octave-cli --eval "addpath('build/mex'); addpath('bench'); ode_jet_octave_bench"
  if nargin < 1
    runs = 3;
  end
  pend = struct('name', 'pendulum', 'x0', [2; 0], 'D', 8, ...
                'T', 8 * ellipke(sin(1) ^ 2), 'f', @pendulum, 'fv', @pendulum, ...
                'fs', @pendulum_columns);
  kep = struct('name', 'Kepler', 'x0', [1; 0; 0; 1.1], 'D', 5, ...
               'T', 2 * pi * (1 / (2 - 1.1 ^ 2)) ^ 1.5, 'f', @kepler, 'fv', @kepler_vector, ...
               'fs', @kepler_columns);
  cases = {pend, kep};
  for solver = {'ode78', 'ode45'}
    for k = 1:numel(cases)
      run_case(solver{1}, cases{k}, runs);
    end
  end
end

function run_case(solver, c, runs)
  N = numel(c.x0);
  X0 = c.x0 + tpoly(N, c.D);
  o = odeset('RelTol', 1e-12, 'AbsTol', 1e-12);
  orad = o;
  orad.JetNorm = 1e-2;
  odom = o;
  odom.JetNorm = 'domain';
  ncoef = N * ntrmsum(N, 0, c.D);
  fprintf('\n%s, %s: %d variables, order %d, %d coefficients\n', solver, c.name, N, c.D, ncoef);

  [tj, sol] = timed(@() feval(solver, c.f, [0 c.T], X0, o), runs);
  [~, sol0] = timed(@() feval(solver, c.f, [0 c.T], c.x0 + tpoly(N, 0), o), 1);
  [tr, solr] = timed(@() feval(solver, c.f, [0 c.T], X0, orad), runs);
  [td, sold] = timed(@() feval(solver, c.f, [0 c.T], X0, odom), runs);
  n0 = sol0.stats.nsteps;
  fprintf('  steps   order-0 jet %5d; the jet (target 1.5x):\n', n0);
  labels = {'default ''degree''', 'JetNorm = ''domain''', 'JetNorm = 1e-2'};
  counts = [sol.stats.nsteps, sold.stats.nsteps, solr.stats.nsteps];
  for k = 1:3
    fprintf('          %-20s %5d steps: %.2fx\n', labels{k}, counts(k), counts(k) / n0);
  end

  % The calls of f alone, clocked inside the same solves: the solver's
  % time over the time spent in f (the clock's own call counts as the
  % solver's, a few microseconds a call).
  fprintf('  time    against the calls of f alone (target 1.3x):\n');
  norms = {o, odom};
  for k = 1:2
    tin = zeros(1, runs);
    tall = zeros(1, runs);
    for r = 1:runs
      field_clock('reset');
      tic;
      sol = feval(solver, @(t, x) field_clock('call', c.f, t, x), [0 c.T], X0, norms{k});
      tall(r) = toc;
      tin(r) = field_clock('read');
    end
    [~, r] = min(tall);
    nf = sol.stats.nfevals;
    fprintf(['          %-20s %.3f s, its %d calls of f %.3f s: %.2fx (the rest, %.0f%%, ', ...
             'the solver''s)\n'], labels{k}, tall(r), nf, tin(r), tall(r) / tin(r), ...
            100 * (tall(r) - tin(r)) / tall(r));
  end
  fprintf('          against the default''s time: JetNorm = ''domain'' %.2fx, 1e-2 %.2fx\n', ...
          td / tj, tr / tj);

  % Sampling: as many points as coefficients, deviations up to 1e-2.
  P = 1e-2 * (2 * halton(N, ncoef) - 1);
  subset = min(ncoef, 12);
  tp = timed(@() pointwise(c.fs, c.T, c.x0, P(:, 1:subset), o), 1) * ncoef / subset;
  ts = timed(@() stacked(c.fs, c.T, c.x0, P, o), 1);
  fprintf('  sample  %d points one by one %.2f s (from %d of them): %.2fx the jet''s time;\n', ...
          ncoef, tp, subset, tp / tj);
  fprintf('          stacked in one run %.2f s: %.2fx the jet''s time\n', ts, ts / tj);

  if ~isequal(c.f, c.fv)
    tfe = timed(@() call_field(c.f, X0, 200), runs);
    tfv = timed(@() call_field(c.fv, X0, 200), runs);
    tv = timed(@() feval(solver, c.fv, [0 c.T], X0, o), runs);
    fprintf(['  field   entry by entry %.2f ms a call, on vectors %.2f ms: %.2fx; ', ...
             'the solver %.3f s against %.3f s: %.2fx\n'], 1e3 * tfe / 200, 1e3 * tfv / 200, ...
            tfe / tfv, tj, tv, tj / tv);
  end
end

function dx = pendulum(t, x)
  dx = [x(2); -sin(x(1))];
end

function dx = kepler(t, x)
  dx = [x(3); x(4); -x(1) ./ (x(1) .^ 2 + x(2) .^ 2) .^ 1.5; ...
        -x(2) ./ (x(1) .^ 2 + x(2) .^ 2) .^ 1.5];
end

function dx = kepler_vector(t, x)
  % The same field with whole vectors of entries: the position r = x(1:2)
  % in one call of each operation, r^-3 once.
  r = x(1:2);
  s = r .^ 2;
  dx = [x(3:4); -r .* (s(1) + s(2)) .^ -1.5];
end

function out = field_clock(cmd, f, t, x)
  % The calls of f with the time spent in them added up.
  persistent total
  if isempty(total)
    total = 0;
  end
  switch cmd
    case 'reset'
      total = 0;
    case 'read'
      out = total;
    otherwise
      start = tic;
      out = f(t, x);
      total = total + toc(start);
  end
end

function call_field(f, X, n)
  for k = 1:n
    f(0, X);
  end
end

function Y = pointwise(f, T, x0, P, o)
  Y = zeros(size(P));
  for k = 1:size(P, 2)
    [~, y] = ode45(f, [0 T], x0 + P(:, k), o);
    Y(:, k) = y(end, :).';
  end
end

function Y = stacked(fs, T, x0, P, o)
  % All points in one state of N*K components, fs the field on the N-by-K
  % array of points, a column per point.
  [N, K] = size(P);
  g = @(t, y) reshape(fs(t, reshape(y, N, K)), [], 1);
  [~, y] = ode45(g, [0 T], reshape(x0 + P, [], 1), o);
  Y = reshape(y(end, :), N, K);
end

function dY = pendulum_columns(t, Y)
  dY = [Y(2, :); -sin(Y(1, :))];
end

function dY = kepler_columns(t, Y)
  s = (Y(1, :) .^ 2 + Y(2, :) .^ 2) .^ -1.5;
  dY = [Y(3:4, :); -Y(1:2, :) .* [s; s]];
end

function H = halton(N, K)
  % K points of the Halton sequence in [0, 1]^N (bases the first primes).
  p = primes(100);
  H = zeros(N, K);
  for i = 1:N
    b = p(i);
    for k = 1:K
      f = 1;
      r = 0;
      n = k;
      while n > 0
        f = f / b;
        r = r + f * mod(n, b);
        n = floor(n / b);
      end
      H(i, k) = r;
    end
  end
end

function [tmed, out] = timed(fun, runs)
  % Median wall time of fun over the runs, and fun's output when asked.
  times = zeros(1, runs);
  for r = 1:runs
    tic;
    if nargout > 1
      out = fun();
    else
      fun();
    end
    times(r) = toc;
  end
  tmed = median(times);
end
