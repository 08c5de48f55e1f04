function subst_octave_bench(runs)
  % subst_octave_bench([runs]): end-to-end time of subst in Octave for the
  % composition of two 6-variable Taylor maps of order 8 (degrees 1..8,
  % 6 by ntrmsum(6,1,8) = 6 by 3002 each), the result cut to degrees 1..8.
  % Prints the median, minimum and maximum over the runs (default 7) after
  % one untimed warm-up call. Run with build/mex on the path:
  %   octave-cli --eval "addpath('build/mex'); addpath('bench'); subst_octave_bench"
  if nargin < 1
    runs = 7;
  end
  n = 6;
  deg = [1 8];
  cols = ntrmsum(n, deg(1), deg(2));
  rand('seed', 42);
  f = rand(n, cols) - 0.5;
  g = rand(n, cols) - 0.5;
  nf = [n n];
  ng = [n n];
  h = subst(f, nf, deg, g, ng, deg, deg);
  times = zeros(runs, 1);
  for k = 1:runs
    t0 = tic();
    h = subst(f, nf, deg, g, ng, deg, deg);
    times(k) = toc(t0);
  end
  fprintf('subst, %d variables, degrees %d..%d, f and g %d by %d, result %d by %d\n', n, ...
         deg(1), deg(2), size(f, 1), size(f, 2), size(h, 1), size(h, 2));
  fprintf('  median %.4f s, min %.4f s, max %.4f s over %d runs\n', median(times), min(times), ...
         max(times), runs);
end
