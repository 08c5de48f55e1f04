% polprod end to end in Octave, for dense random factors (median of several
% runs, tic/toc):
%   scalar: 1x1 times 1x1 in 6 shared variables, degrees 0..10, result 0..10;
%   matrix: 6x6 times 6x1 in 6 shared variables, degrees 0..8, result 0..8;
%   split:  1x1 times 1x1, f in x1..x3 and g in x4..x6 (both widened),
%           degrees 0..10, result 0..10.
% The kernel alone, and the conversions alone, are timed by the C++
% benchmark polprod_gateway_bench on the same cases.
% Run with the plug-ins on the path, e.g.
%   octave-cli --eval "addpath(fullfile(pwd, 'build', 'mex')); run('bench/polprod_octave_bench.m')"
% (run changes to the script's folder, so the path must be absolute).

runs = 15;
rand('state', 1);
cases = {
  'scalar n=6 d=10',    [1 1 6],        [1 1 6],        10;
  'matrix 6x6*6x1 n=6 d=8', [6 6 6],    [6 1 6],        8;
  'split 3+3 n=6 d=10', [1 1 3; 0 0 0], [1 1 0; 0 0 3], 10;
};
fprintf('%-26s %10s %12s\n', 'case', 'median ms', 'columns of h');
for k = 1:size(cases, 1)
  [label, nf, ng, d] = cases{k, :};
  p = sum(nf(:, 1)); q = sum(nf(:, 2)); r = sum(ng(:, 2));
  f = 2 * rand(p * q, ntrmsum(sum(nf(:, 3)), 0, d)) - 1;
  g = 2 * rand(q * r, ntrmsum(sum(ng(:, 3)), 0, d)) - 1;
  h = polprod(f, nf, [0 d], g, ng, [0 d], [0 d]);  % warm-up: loads the plug-in
  t = zeros(runs, 1);
  for j = 1:runs
    tic;
    h = polprod(f, nf, [0 d], g, ng, [0 d], [0 d]);
    t(j) = toc;
  end
  fprintf('%-26s %10.3f %12d\n', label, 1e3 * median(t), size(h, 2));
end
