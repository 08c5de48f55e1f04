function normalform_octave_bench(runs)
  % normalform_octave_bench([runs]): the normal form of a one-turn map end
  % to end in Octave or MATLAB, against the time of one composition
  % compose(M, M) of the same map in the same run (median over the runs,
  % default 5, after one untimed warm-up):
  %   4 variables (two planes), order 8: rotations, a skew quadrupole,
  %     sextupoles and octupoles;
  %   6 variables (three planes), order 6: the same with a third plane
  %     coupled through a sextupole-like kick.
  % Target: at most 5 compositions' time at both sizes. Tables that depend
  % on the shape alone are built on the first call of a shape and kept (the
  % warm-up call builds them).
  % Run with build/mex (plug-ins and the class folder) on the path:
  %   octave-cli --eval "addpath('build/mex'); addpath('bench'); normalform_octave_bench"
  if nargin < 1
    runs = 5;
  end
  fprintf('%-26s %14s %12s %8s %8s\n', 'map', 'normalform ms', 'compose ms', 'ratio', 'target');
  cases = {2, 8, [0.2731, 0.1817]; 3, 6, [0.27, 0.18, 0.0731]};
  for r = 1:size(cases, 1)
    [m, D, nu] = deal(cases{r, :});
    M = ring_map(m, D, nu);
    [t, tb] = paired_median(@() normalform(M), @() compose(M, M), runs);
    fprintf('%d variables, order %d %14.2f %12.2f %8.2f %8s\n', 2 * m, D, 1e3 * t, 1e3 * tb, ...
            t / tb, '<= 5');
  end
end

function M = ring_map(m, D, nu)
  % Rotations by 2 pi nu_i, then thin kicks of a Hamiltonian V(x, y, s):
  % p_i -> p_i - dV/dq_i, symplectic by construction.
  z = tpoly(2 * m, D);
  R = zeros(2 * m);
  for i = 1:m
    mu = 2 * pi * nu(i);
    R(2 * i - 1:2 * i, 2 * i - 1:2 * i) = [cos(mu), sin(mu); -sin(mu), cos(mu)];
  end
  w = R * z;
  x = w(1);
  y = w(3);
  dx = 0.4 * (x ^ 2 - y ^ 2) + 0.3 * x ^ 3 - 0.9 * x * y ^ 2 + 0.05 * y;
  dy = -0.8 * x * y + 0.3 * y ^ 3 - 0.9 * x ^ 2 * y + 0.05 * x;
  M = [w(1); w(2) - dx; w(3); w(4) - dy];
  if m == 3
    s = w(5);
    M(2) = M(2) - 0.2 * x * s;
    M(6) = w(6) - 0.1 * x ^ 2 - 0.05 * s ^ 2;
    M(5) = w(5);
  end
end

