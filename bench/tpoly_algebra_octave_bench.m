function tpoly_algebra_octave_bench(runs)
  % tpoly_algebra_octave_bench([runs]): arithmetic and elementary functions
  % of the tpoly class end to end in Octave, each against the plug-in calls
  % it makes, made directly with the same arguments in the same run
  % (median over the runs, default 7, of batches of calls; the operation
  % and its baseline batches alternate, so that load on the machine falls
  % on both alike; the cost of calling an empty anonymous function is
  % taken off both). The ratio is operation / its plug-in calls.
  %   small  2 variables, order 3, single entries (and a 2x2 * 2x1 product);
  %   large  6 variables, order 8, 6 components (and a 6x6 * 6x1 product).
  % + and - make no plug-in call: their time is shown against one bare
  % small polprod instead. The series functions are timed against the
  % products of Horner's rule made directly, each taking the result of the
  % last, as they do. The lines "tpolymul in a function" and "order(F),
  % tpolymul" show what the call costs inside a function, or after a
  % trivial method: the floor of any layer written in the language.
  % Run with build/mex (plug-ins and the class folder) on the path:
  %   octave-cli --eval "addpath('build/mex'); addpath('bench'); tpoly_algebra_octave_bench"
  if nargin < 1
    runs = 7;
  end
  rand('seed', 7);
  fprintf('%-24s %10s %10s %7s %9s  %s\n', 'operation', 'op us', 'calls us', 'ratio', 'extra us', ...
          'plug-in calls');
  bench_map('small', 2, 3, 1, 400, runs);
  bench_map('large', 6, 8, 6, 10, runs);
end

function bench_map(label, N, D, K, batch, runs)
  m = ntrmsum(N, 0, D);
  fc = rand(K, m) - 0.5;
  gc = rand(K, m) - 0.5;
  fc(:, 1) = 1 + rand(K, 1);
  gc(:, 1) = 1 + rand(K, 1);
  F = tpoly(fc, N, D);
  G = tpoly(gc, N, D);
  prods = @(k) @() repeat_tpolymul(fc, gc, N, D, k);
  R = fc;
  R(:, 1) = 0;
  horner = @() horner_calls(R, N, D);
  single = @() tpolymul(fc, gc, N, D);
  sm = [K K N];
  A = tpoly(rand(K * K, m) - 0.5, N, D, [K K]);
  ac = coeffs(A);
  small_polprod = small_polprod_call();
  cases = {
    'F + G',     @() F + G,   small_polprod, 'none (vs one small polprod)';
    'F - G',     @() F - G,   small_polprod, 'none (vs one small polprod)';
    'F + 2',     @() F + 2,   small_polprod, 'none (vs one small polprod)';
    'F .* G',    @() F .* G,  single,        '1 tpolymul';
    'F .^ 2',    @() F .^ 2,  single,        '1 tpolymul';
    '(F + G) .* G', @() (F + G) .* G, @() tpolymul(fc + gc, gc, N, D), 'a sum, 1 tpolymul';
    'order(F), tpolymul', @() {order(F), tpolymul(fc, gc, N, D)}, single, '1 tpolymul after a method';
    'tpolymul in a function', prods(1), single, '1 tpolymul';
    'F ./ G',    @() F ./ G,  prods(D),      sprintf('%d tpolymul', D);
    'exp(F)',    @() exp(F),  horner,        sprintf('%d tpolymul', D - 1);
    'sin(F)',    @() sin(F),  horner,        sprintf('%d tpolymul', D - 1);
    'log(F)',    @() log(F),  horner,        sprintf('%d tpolymul', D - 1);
    'sqrt(F)',   @() sqrt(F), horner,        sprintf('%d tpolymul', D - 1);
    'atan(F)',   @() atan(F), horner,        sprintf('%d tpolymul', D - 1);
  };
  if K > 1
    cases(end + 1, :) = {sprintf('A * F (%dx%d * %dx1)', K, K, K), @() A * F, ...
                         @() polprod(ac, sm, [0 D], fc, [K 1 N], [0 D], [0 D]), '1 polprod'};
  else
    B = tpoly(rand(4, m) - 0.5, N, D, [2 2]);
    H = tpoly(rand(2, m) - 0.5, N, D);
    bc = coeffs(B);
    hc = coeffs(H);
    cases(end + 1, :) = {'B * H (2x2 * 2x1)', @() B * H, ...
                         @() polprod(bc, [2 2 N], [0 D], hc, [2 1 N], [0 D], [0 D]), '1 polprod'};
  end
  fprintf('%s: %d variables, order %d, %d entries\n', label, N, D, K);
  for k = 1:size(cases, 1)
    [t, tb] = alternate(cases{k, 2}, cases{k, 3}, batch, runs);
    fprintf('  %-22s %10.1f %10.1f %7.2f %9.1f  %s\n', cases{k, 1}, 1e6 * t, 1e6 * tb, t / tb, ...
            1e6 * (t - tb), cases{k, 4});
  end
end

function f = small_polprod_call()
  c = rand(1, ntrmsum(2, 0, 3));
  f = @() polprod(c, [1 1 2], [0 3], c, [1 1 2], [0 3], [0 3]);
end

function c = horner_calls(R, N, D)
  % The products of a series of order D applied by Horner's rule to R
  % (no constant part), with its data flow: each product takes the last.
  c = R;
  c(:, 1) = 1;
  for j = D - 1:-1:1
    c = tpolymul(R, c, N, D);
    c(:, 1) = c(:, 1) + 1;
  end
end

function h = repeat_tpolymul(f, g, N, D, k)
  for j = 1:k
    h = tpolymul(f, g, N, D);
  end
end

function [t, tb] = alternate(op, base, batch, runs)
  % Median time per call of op and of base, batches alternating.
  op();
  base();
  empty = @() 0;
  a = zeros(runs, 1);
  b = zeros(runs, 1);
  e = zeros(runs, 1);
  for r = 1:runs
    tic;
    for j = 1:batch
      empty();
    end
    e(r) = toc / batch;
    tic;
    for j = 1:batch
      op();
    end
    a(r) = toc / batch;
    tic;
    for j = 1:batch
      base();
    end
    b(r) = toc / batch;
  end
  t = median(a) - median(e);
  tb = median(b) - median(e);
end
