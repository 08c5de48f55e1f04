% tpolymul end to end in Octave beside polprod on the same products (median
% of several runs, tic/toc), dense random factors over degrees 0..D:
%   one row:  6 variables in one sub-vector, D = 10, repeated products;
%   six rows: six rows of f times one row of g, 6 variables, D = 8;
%   split:    sub-vectors of 3 and 3 variables, D = 10.
% polprod forms the same products (one at a time, its size matrices
% describing one component). Run with the plug-ins on the path, e.g.
%   octave-cli --eval "addpath(fullfile(pwd, 'build', 'mex')); run('bench/tpolymul_octave_bench.m')"

runs = 15;
rand('state', 1);
cases = {
  'one row n=6 D=10', 6, 10, 1;
  'six rows n=6 D=8', 6, 8, 6;
  'split 3+3 D=10', [3; 3], 10, 1;
};
fprintf('%-20s %14s %14s %8s\n', 'case', 'tpolymul ms', 'polprod ms', 'ratio');
for k = 1:size(cases, 1)
  [label, n, D, K] = cases{k, :};
  M = ntrmsum(sum(n), 0, D);
  f = 2 * rand(K, M) - 1;
  g = 2 * rand(1, M) - 1;
  nf = [ones(numel(n), 2), n];
  nf(2:end, 1:2) = 0;
  h = tpolymul(f, g, n, D);  % warm-up: loads the plug-in and forms its plan
  t = zeros(runs, 2);
  for j = 1:runs
    tic;
    h = tpolymul(f, g, n, D);
    t(j, 1) = toc;
    tic;
    for r = 1:K
      p = polprod(f(r, :), nf, [0 D], g, nf, [0 D], [0 D]);
    end
    t(j, 2) = toc;
  end
  m = median(t);
  fprintf('%-20s %14.3f %14.3f %8.2f\n', label, 1e3 * m(1), 1e3 * m(2), m(1) / m(2));
end
