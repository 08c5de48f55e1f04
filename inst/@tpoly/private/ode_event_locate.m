function [te, xe, nf] = ode_event_locate(name, tab, f, g, t, hs, T, Y, k1, va, vb, hit, o)
% [te, xe, nf] = ode_event_locate(...): the crossings of the events hit
% in the step of size hs from the state Y at time t (va, vb the values
% of those events at the two ends on the reference orbit). Row j of te
% is the coefficient row of the crossing time of event hit(j) as a jet
% of the deviations, xe{j} the state there.
%
% The reference crossing t* = t + s* comes first, by regula falsi
% (Illinois) on the reference orbit alone, each trial time one step of
% the pair from t; then the jet Xs at t*, by one step of size s*. The
% time of flight is t* + tau(deviations), tau without constant part up
% to rounding: it solves G(tau) = g(t* + tau, Z(tau)) = 0 with Z(tau)
% the state at t* + tau. Z comes from the scaled field
%   dz/ds = tau f(t* + s tau, z),  z(0) = Xs,  z(1) = Z(tau),
% integrated over s in [0, 1] under the same control of the whole jet,
% so that every power of tau is as accurate as the jet (a single step
% over a jet step size would be exact in tau only to the pair's order).
% Newton's iteration with the reference slope m = dG/dt at t*: with
% tau's error e of degree >= k, G(tau) = G'(tau*) e + O(e^2) and G'(tau*)
% = m + (terms of degree >= 1), so each iteration makes one more degree
% exact and D + 1 iterations reach the order D.
  [N, ncols] = size(Y);
  D = T.d;
  T0 = T;
  T0 = with_order(T0, 0);
  y0 = Y(:, 1);
  k10 = k1(1:N);
  nf = 0;
  ne = numel(hit);
  te = zeros(ne, ncols);
  sopts = struct('RelTol', o.rtol, 'AbsTol', o.atol, 'MaxStep', 1, 'InitialStep', 1);
  if isempty(o.radius)
    sopts.JetNorm = o.jetnorm;
  else
    sopts.JetNorm = o.radius;
  end
  xe = cell(ne, 1);
  for j = 1:ne
    i = hit(j);
    a = 0;
    b = hs;
    fa = va(j);
    fb = vb(j);
    for it = 1:200
      if abs(b - a) <= 4 * eps * max(abs(t + a), abs(t + b)) || fb == 0
        break
      end
      s = b - fb * (b - a) / (fb - fa);
      if ~(s > min(a, b) && s < max(a, b))
        s = (a + b) / 2;
      end
      [fs, nz] = reference_value(name, tab, f, g, t, s, T0, y0, k10, i);
      nf = nf + nz;
      if fs * fb < 0
        a = b;
        fa = fb;
      else
        fa = fa / 2;
      end
      b = s;
      fb = fs;
    end
    s = b;
    epsl = 1e-4 * abs(hs);
    [vp, nz1] = reference_value(name, tab, f, g, t, s + epsl, T0, y0, k10, i);
    [vm, nz2] = reference_value(name, tab, f, g, t, s - epsl, T0, y0, k10, i);
    nf = nf + nz1 + nz2;
    m = (vp - vm) / (2 * epsl);
    if ~(abs(m) > 0) || ~isfinite(m)
      error(['polytrunc:' name ':events'], ['%s: event %d is crossed tangentially at t = %g ', ...
            '(its value has no slope along the orbit there), so its crossing time is no ', ...
            'Taylor map of the deviations; choose a section the orbit crosses transversally.'], ...
            name, i, t + s);
    end
    [Ys, nz] = ode_rkstep(name, tab, f, t, s, T, Y, k1);
    nf = nf + nz;
    ts = t + s;
    Hc = zeros(1, ncols);
    Z = Ys;
    if D > 0 && ncols > 1
      Tt = T;
      Tt.sz = [1 1];
      Xs = T;
      Xs.c = Ys;
      last = Inf;
      converged = false;
      for it = 1:2 * D + 8
        if it > 1
          Tt.c = Hc;
          [Z, nz] = scaled_flow(name, tab, f, ts, Tt, Xs, sopts);
          nf = nf + nz;
        end
        Tt.c = Hc;
        Tt.c(1) = Tt.c(1) + ts;
        [~, ~, ~, vc] = ode_event_values(name, g, Tt, T, Z);
        dH = vc(i, :) / m;
        Hc = Hc - dH;
        size_dH = max(abs(dH));
        if size_dH <= 8 * eps * max(abs(ts), max(abs(Hc))) || (it > D + 1 && size_dH >= last / 2)
          converged = size_dH <= 1e-8 * max(abs(ts), max(abs(Hc)));
          break
        end
        last = size_dH;
      end
      if ~converged
        error(['polytrunc:' name ':events'], ['%s: Newton''s iteration for the crossing ', ...
              'time of event %d near t = %g did not converge on the jet; choose a section ', ...
              'the orbit crosses transversally, or lower the order of X0.'], name, i, ts);
      end
    end
    te(j, :) = Hc;
    te(j, 1) = te(j, 1) + ts;
    xe{j} = Z;
  end
end
function [v, nf] = reference_value(name, tab, f, g, t, s, T0, y0, k10, i)
% The value of event i on the reference orbit at t + s.
  [z, nf] = ode_rkstep(name, tab, f, t, s, T0, y0, k10);
  v = ode_event_values(name, g, t + s, T0, z);
  v = v(i);
end

function [Z, nf] = scaled_flow(name, tab, f, ts, tau, Xs, sopts)
% The state at ts + tau from Xs at ts, tau a jet.
  field = @(s, z) tau .* f(ts + s * tau, z);
  out = ode_solve(name, tab, field, [0 1], Xs, sopts, 6);
  X = out{2};
  N = X.sz(2);
  Z = X.c(end - N + 1:end, :);
  nf = out{6}.nfevals;
end
