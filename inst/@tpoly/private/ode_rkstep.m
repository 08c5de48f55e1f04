function [Z, nf] = ode_rkstep(name, tab, f, t, h, T, Y, k1)
% [Z, nf] = ode_rkstep(name, tab, f, t, h, T, Y, k1): one step of size
% h of the pair's higher-order formula from the state Y (coefficients
% over T's variables) at time t, with k1 = f(t, Y) known; nf counts the
% calls of f.
  [N, ncols] = size(Y);
  S = numel(tab.c);
  A = tab.A;
  K = zeros(N * ncols, S);
  K(:, 1) = k1(:);
  for i = 2:S
    ci = tab.cols{i};
    Yi = Y + reshape(K(:, ci) * (h * A(i, ci).'), N, ncols);
    ki = ode_field(name, f, t + tab.c(i) * h, T, Yi, N, ncols);
    K(:, i) = ki(:);
  end
  nf = S - 1;
  Z = Y + reshape(K * (h * tab.b(:)), N, ncols);
end
