function gradmat_octave_bench(runs)
  % gradmat_octave_bench([runs]): end-to-end time of gradmat and liedv in
  % Octave on the shapes of the C++ benchmarks jacobian_bench and
  % liedv_bench, to set beside their kernel times:
  %   gradmat: a 6-component map in 6 variables (one sub-vector), degrees
  %            0..10, all six variables chosen, J over degrees 0..9;
  %   liedv:   the same kind of map over degrees 1..8 along a 6-component
  %            field of degrees 1..8, the result over 0..8.
  % Also times zeros() of J's size, the share of creating a zero-filled
  % output of that size in this Octave. Prints medians after one untimed
  % warm-up call. Run with build/mex on the path:
  %   octave-cli --eval "addpath('build/mex'); addpath('bench'); gradmat_octave_bench"
  if nargin < 1
    runs = 41;
  end
  rand('seed', 42);
  f = 2 * rand(6, ntrmsum(6, 0, 10)) - 1;
  J = gradmat(f, [6 6], [0 10], 6, [0 9]);
  t = zeros(runs, 1);
  for k = 1:runs
    t0 = tic();
    J = gradmat(f, [6 6], [0 10], 6, [0 9]);
    t(k) = toc(t0);
  end
  fprintf('gradmat, 6 by %d, degrees 0..10, J %d by %d: median %.1f us\n', size(f, 2), ...
         size(J, 1), size(J, 2), 1e6 * median(t));
  for k = 1:runs
    t0 = tic();
    Z = zeros(size(J, 1), size(J, 2));
    t(k) = toc(t0);
  end
  fprintf('zeros(%d, %d): median %.1f us\n', size(Z, 1), size(Z, 2), 1e6 * median(t));
  fl = 2 * rand(6, ntrmsum(6, 1, 8)) - 1;
  g = 2 * rand(6, ntrmsum(6, 1, 8)) - 1;
  h = liedv(fl, [6 6], [1 8], g, [6 6], [1 8], [0 8]);
  for k = 1:runs
    t0 = tic();
    h = liedv(fl, [6 6], [1 8], g, [6 6], [1 8], [0 8]);
    t(k) = toc(t0);
  end
  fprintf('liedv, 6 by %d along 6 by %d, result %d by %d: median %.1f us\n', size(fl, 2), ...
         size(g, 2), size(h, 1), size(h, 2), 1e6 * median(t));
end
