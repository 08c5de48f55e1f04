function tpoly_maps_octave_bench(runs)
  % tpoly_maps_octave_bench([runs]): the map operations of the tpoly class
  % end to end in Octave, each against a baseline timed in the same run
  % (median over the runs, default 5, after one untimed warm-up):
  %   evaluate  6 components, 6 variables, order 8, 10^4 points, against
  %             C*M with M the precomputed 3003-by-10^4 monomial matrix;
  %   compose   the Henon map iterated 10 times at order 10, against the
  %             same 10 subst calls made directly;
  %   mapinv    a 6-variable order-8 map, against one full composition
  %             (subst) of two such maps;
  % and the cost of the layer: compose, lie, jacobian, translate and
  % evaluate at one point against the plug-in calls they make, made
  % directly, on a small map (2 variables, order 3, batches of calls) and
  % on a large one (6 components, 6 variables, order 8); and compose of two
  % maps without constant part against the best single subst call for the
  % same maps (the degree ranges 0..D or 1..D of the operands and of the
  % result, whichever is fastest in this run; each the fastest of the runs,
  % interleaved), at 6 variables order 8 and at 2 variables order 3, with
  % its target.
  % Run with build/mex (plug-ins and the class folder) on the path:
  %   octave-cli --eval "addpath('build/mex'); addpath('bench'); tpoly_maps_octave_bench"
  if nargin < 1
    runs = 5;
  end
  rand('seed', 42);  % the same maps on every run
  fprintf('%-10s %12s %12s %8s\n', 'operation', 'median ms', 'baseline ms', 'ratio');

  % evaluate against C*M.
  N = 6;
  D = 8;
  K = 1e4;
  C = rand(N, ntrmsum(N, 0, D)) - 0.5;
  F = tpoly(C, N, D);
  X = rand(N, K) - 0.5;
  M = zeros(size(C, 2), K);
  for k = 1:K
    M(:, k) = pows(X(:, k), N, [0 D]);
  end
  [t, tb] = paired_median(@() evaluate(F, X), @() C * M, runs);
  report('evaluate', t, tb);
  clear M;

  % Henon map h(x, y) = (1 + y - a x^2, b x), iterated by h o (h o ...).
  D = 10;
  H = zeros(2, ntrmsum(2, 0, D));
  H(1, [1 3 4]) = [1 1 -1.4];
  H(2, 2) = 0.3;
  Ht = tpoly(H, 2, D);
  [t, tb] = paired_median(@() henon_by_compose(Ht), @() henon_by_subst(H, D), runs);
  report('compose', t, tb);

  % mapinv of a 6-variable order-8 map.
  D = 8;
  C = rand(N, ntrmsum(N, 0, D)) - 0.5;
  C(:, 1) = 0;
  C(:, 2:N + 1) = C(:, 2:N + 1) + 2 * eye(N);
  Ft = tpoly(C, N, D);
  [t, tb] = paired_median(@() mapinv(Ft), @() subst(C, [N N], [0 D], C, [N N], [0 D], [0 D]), runs);
  report('mapinv', t, tb);

  fprintf('\n%-20s %12s %12s %8s\n', 'operation', 'op us', 'calls us', 'ratio');
  layer_cost('small', 2, 3, 400, runs);
  layer_cost('large', 6, 8, 4, runs);

  fprintf('\n%-28s %12s %12s %12s %8s %8s\n', 'compose, no constant part', 'compose us', ...
          'best subst us', 'subst 0..D us', 'ratio', 'target');
  compose_target(6, 8, 1, runs);
  compose_target(2, 3, 400, runs);
end

function compose_target(N, D, batch, runs)
  % F and G without constant part, as about a fixed point.
  m = ntrmsum(N, 0, D);
  f = rand(N, m) - 0.5;
  g = rand(N, m) - 0.5;
  f(:, 1) = 0;
  g(:, 1) = 0;
  F = tpoly(f, N, D);
  G = tpoly(g, N, D);
  f1 = f(:, 2:end);
  g1 = g(:, 2:end);
  nf = [N N];
  calls = {
    @() subst(f, nf, [0 D], g, nf, [0 D], [0 D])
    @() subst(f, nf, [0 D], g1, nf, [1 D], [0 D])
    @() subst(f, nf, [0 D], g1, nf, [1 D], [1 D])
    @() subst(f1, nf, [1 D], g1, nf, [1 D], [1 D])
  };
  t = zeros(runs, 1 + numel(calls));
  op = @() repeat(@() compose(F, G), batch);
  op();
  for k = 1:numel(calls)
    repeat(calls{k}, batch);
  end
  for r = 1:runs
    t0 = tic();
    op();
    t(r, 1) = toc(t0);
    for k = 1:numel(calls)
      t0 = tic();
      repeat(calls{k}, batch);
      t(r, k + 1) = toc(t0);
    end
  end
  % The fastest of the runs: on a shared machine the noise only adds.
  t = min(t, [], 1) / batch;
  best = min(t(2:end));
  fprintf('%-28s %12.1f %12.1f %12.1f %8.2f %8s\n', sprintf('%d variables, order %d', N, D), ...
          1e6 * t(1), 1e6 * best, 1e6 * t(2), t(1) / best, '<= 1.15');
end

function layer_cost(label, N, D, batch, runs)
  m = ntrmsum(N, 0, D);
  c = rand(N, m) - 0.5;
  g = rand(N, m) - 0.5;
  F = tpoly(c, N, D);
  G = tpoly(g, N, D);
  a = rand(N, 1) - 0.5;
  x = rand(N, 1) - 0.5;
  nf = [N N];
  cases = {
    'compose', @() compose(F, G), @() subst(c, nf, [0 D], g, nf, [0 D], [0 D])
    'lie', @() lie(F, G), @() liedv(c, nf, [0 D], g, nf, [0 D], [0 D])
    'jacobian', @() jacobian(F), @() gradmat(c, nf, [0 D], N, [0 D])
    'translate', @() translate(F, a), @() subst(c, nf, [0 D], [a, eye(N)], nf, [0 1], [0 D])
    'evaluate (1 point)', @() evaluate(F, x), @() c * pows(x, N, [0 D])
  };
  for k = 1:size(cases, 1)
    [name, op, base] = cases{k, :};
    [t, tb] = paired_median(@() repeat(op, batch), @() repeat(base, batch), runs);
    fprintf('%-20s %12.1f %12.1f %8.2f\n', [label ' ' name], 1e6 * t / batch, 1e6 * tb / batch, ...
            t / tb);
  end
end

function repeat(f, times)
  for k = 1:times
    f();
  end
end

function report(label, t, tb)
  fprintf('%-10s %12.2f %12.2f %8.2f\n', label, 1e3 * t, 1e3 * tb, t / tb);
end

function G = henon_by_compose(H)
  G = H;
  for k = 1:10
    G = compose(H, G);
  end
end

function g = henon_by_subst(h, D)
  g = h;
  for k = 1:10
    g = subst(h, [2 2], [0 D], g, [2 2], [0 D], [0 D]);
  end
end
