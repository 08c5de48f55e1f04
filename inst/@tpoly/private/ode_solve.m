function out = ode_solve(name, tab, f, tspan, X0, opts, nout)
% out = ode_solve(name, tab, f, tspan, X0, opts, nout): the embedded
% Runge-Kutta pair tab (fields A, b, e = b - bhat, c, q the lower order,
% fsal) on the tpoly state X0, for the public function name; out the
% cell of its nout outputs. The state is the N-by-ncols coefficient
% matrix Y (row j the component X0(j)); the stages are kept as the
% columns of K, one coefficient vector each, so that every stage
% combination is one matrix product and a tpoly is built only to call f.
  [t0, tout, tdir] = check_tspan(name, tspan);
  if ~isa(X0, 'tpoly')
    error(['polytrunc:' name ':state'], ['%s: the initial state X0 must be a tpoly, as ', ...
          'x0 + tpoly(n, D); tspan and the options take numbers.'], name);
  end
  [Y, T] = state_rows(X0);
  N = size(Y, 1);
  ncols = size(Y, 2);
  if N == 0
    error(['polytrunc:' name ':state'], '%s: the initial state X0 has no components.', name);
  end
  o = ode_options(name, opts, N, abs(tout(end) - t0));
  f = as_function(f);
  deg = ode_degrees(X0.n, X0.d, o.radius);
  S = numel(tab.c);
  A = tab.A;
  cols = tab.cols;
  c = tab.c;
  D = T.d;
  n = T.n;
  nn = numel(n);
  bw = tab.b(:);
  ew = tab.e(:);
  pw = 1 / (tab.q + 1);

  K = zeros(N * ncols, S);
  k1 = ode_field(name, f, t0, T, Y, N, ncols);
  nfev = 1;
  K(:, 1) = k1(:);
  nevents = 0;
  if ~isempty(o.events)
    [vprev, ~, ~] = ode_event_values(name, o.events, t0, T, Y(:, 1));
    nevents = numel(vprev);
  end
  te = zeros(0, ncols);
  xe = cell(0, 1);
  ie = zeros(0, 1);

  tspan_final = tout(end);
  % With output times, only the maps at those times are kept; with
  % [t0 tf], the map at every step.
  dense = numel(tout) > 2;
  tk = zeros(64, 1);
  tk(1) = t0;
  yk = cell(64, 1);
  yk{1} = Y;
  nk = 1;
  iout = 2;

  % Initial step as MATLAB's solvers choose it, the norm over the jet.
  t = t0;
  deg = ode_domain(Y, o, deg);
  sY = ode_size(Y, o, deg);
  if isempty(o.h0)
    rh = o.rtol * ode_error(k1, sY, sY, o, deg) / (0.8 * o.rtol ^ pw);
    h = min(o.hmax, abs(tspan_final - t0));
    if h * rh > 1
      h = 1 / rh;
    end
    h = max(h, 16 * eps * abs(t0));
  else
    h = min(o.h0, o.hmax);
  end
  nsteps = 0;
  nfailed = 0;
  done = false;
  while ~done
    hmin = 16 * eps * max(1, abs(t));
    target = tout(iout);
    reach = false;
    if 1.1 * h >= abs(target - t)
      h = abs(target - t);
      reach = true;
    end
    rejected = false;
    while true
      hs = tdir * h;
      for i = 2:S
        ci = cols{i};
        if isempty(ci)
          Yi = Y;
        else
          Yi = Y + reshape(K(:, ci) * (hs * A(i, ci).'), N, ncols);
        end
        if i == S && tab.fsal
          Ynew = Yi;
        end
        % ode_field's common case inline: a call costs about as much as
        % the work around f.
        T.c = Yi;
        try
          dx = f(t + c(i) * hs, T);
        catch failure
          ode_field_failed(name, failure);
        end
        if isa(dx, 'tpoly') && dx.d == D && size(dx.c, 1) == N && ...
           (dx.sz(2) == 1 || dx.sz(1) == 1) && numel(dx.n) == nn && all(dx.n == n)
          K(:, i) = dx.c(:);
        else
          ki = ode_field_value(name, dx, T, N, ncols);
          K(:, i) = ki(:);
        end
      end
      nfev = nfev + S - 1;
      if ~tab.fsal
        Ynew = Y + reshape(K * (hs * bw), N, ncols);
      end
      E = reshape(K * (hs * ew), N, ncols);
      sYnew = ode_size(Ynew, o, deg);
      err = ode_error(E, sY, sYnew, o, deg);
      if err <= 1
        break
      end
      nfailed = nfailed + 1;
      if h <= hmin
        error(['polytrunc:' name ':tolerance'], ['%s: the step size fell to %g at t = %g ', ...
              'without meeting the tolerance on the jet (RelTol %g, AbsTol %g): the ', ...
              'solution may be singular there; loosen RelTol and AbsTol, lower the order ', ...
              'of X0, or set opts.JetNorm to the radius of the deviations you use.'], ...
              name, tdir * h, t, o.rtol, max(o.atol));
      end
      if isfinite(err)
        h = max(hmin, h * max(0.1, 0.9 * err ^ (-pw)));
      else
        h = max(hmin, 0.25 * h);
      end
      rejected = true;
      reach = false;
    end
    nsteps = nsteps + 1;
    if reach
      tnew = target;
    else
      tnew = t + hs;
    end
    if tab.fsal
      knew = reshape(K(:, S), N, ncols);
    else
      knew = ode_field(name, f, tnew, T, Ynew, N, ncols);
      nfev = nfev + 1;
    end

    stop = false;
    if nevents > 0
      [vnew, term, dirn] = ode_event_values(name, o.events, tnew, T, Ynew(:, 1));
      up = vprev < 0 & vnew >= 0;
      down = vprev > 0 & vnew <= 0;
      hit = find((up & dirn >= 0) | (down & dirn <= 0));
      if ~isempty(hit)
        [ste, sxe, nf] = ode_event_locate(name, tab, f, o.events, t, hs, T, Y, K(:, 1), ...
                                          vprev(hit), vnew(hit), hit, o);
        nfev = nfev + nf;
        [~, order] = sort(tdir * ste(:, 1));
        for j = order(:).'
          te(end + 1, :) = ste(j, :);
          xe{end + 1, 1} = sxe{j};
          ie(end + 1, 1) = hit(j);
          if term(hit(j))
            stop = true;
            break
          end
        end
      end
      vprev = vnew;
    end

    if stop || reach || ~dense
      nk = nk + 1;
      if nk > numel(tk)
        tk(2 * nk) = 0;
        yk{2 * nk} = [];
      end
      if stop
        tk(nk) = te(end, 1);
        yk{nk} = xe{end};
        break
      end
      tk(nk) = tnew;
      yk{nk} = Ynew;
    end
    if reach
      iout = iout + 1;
    end
    done = iout > numel(tout);
    t = tnew;
    Y = Ynew;
    if strcmp(o.jetnorm, 'domain')
      deg = ode_domain(Y, o, deg);
      sY = ode_size(Y, o, deg);
    else
      sY = sYnew;
    end
    K(:, 1) = knew(:);
    if ~rejected
      fac = min(5, 0.9 * max(err, 1e-10) ^ (-pw));
    else
      fac = 1;
    end
    h = min(o.hmax, h * max(0.2, fac));
  end
  tk = tk(1:nk);
  yk = yk(1:nk);

  nt = numel(tk);
  Tx = X0;
  Tx.c = vertcat(yk{:});
  Tx.sz = [nt N];
  Te = X0;
  Te.c = te;
  Te.sz = [size(te, 1) 1];
  Xe = X0;
  Xe.c = vertcat(zeros(0, ncols), xe{:});
  Xe.sz = [numel(xe) N];
  stats = struct('nsteps', nsteps, 'nfailed', nfailed, 'nfevals', nfev);
  if nout <= 1
    sol = struct('solver', name, 'x', tk.', 'y', Tx.', 'stats', stats);
    if nevents > 0
      sol.xe = Te.';
      sol.ye = Xe.';
      sol.ie = ie.';
    end
    out = {sol};
  else
    out = {tk, Tx, Te, Xe, ie, stats};
    out = out(1:nout);
  end
end

function [t0, tout, tdir] = check_tspan(name, tspan)
  if ~isnumeric(tspan) || ~isreal(tspan) || ~isvector(tspan) || numel(tspan) < 2 || ...
     any(~isfinite(tspan))
    error(['polytrunc:' name ':tspan'], ['%s: tspan must be a real numeric vector of two ', ...
          'or more finite times, [t0 tf] or [t0 t1 ... tf].'], name);
  end
  tout = double(tspan(:));
  dt = diff(tout);
  if ~(all(dt > 0) || all(dt < 0))
    error(['polytrunc:' name ':tspan'], ['%s: the times of tspan must be strictly ', ...
          'increasing or strictly decreasing (for backward integration), without repeats.'], ...
          name);
  end
  t0 = tout(1);
  tdir = sign(dt(1));
end

function [Y, T] = state_rows(X0)
% The components in the order X0(:), and a column template of them.
  T = X0;
  Y = column_major(X0);
  T.c = Y;
  T.sz = [prod(X0.sz) 1];
end

function f = as_function(f)
  if ischar(f)
    f = str2func(f);
  end
end

function deg = ode_degrees(n, D, radius)
% Column ranges of the degrees 0..D, and the weight radius^k of every
% column of degree k for the norm on the box of that radius.
  first = monomial_table(n, D).first;
  degcol = zeros(1, first(end) - 1);
  for k = 0:D
    degcol(first(k + 1):first(k + 2) - 1) = k;
  end
  % S sums the absolute coefficients of each degree: abs(Y) * S is the
  % N-by-(D + 1) array of the degrees' l1 norms; w the weight r^k of
  % degree k on the box of radius r.
  S = sparse(1:numel(degcol), degcol + 1, 1, numel(degcol), D + 1);
  if isempty(radius)
    w = [];
  else
    w = (radius .^ (0:D)).';
  end
  % pad(:, k + 1) lists the columns of degree k, padded with column
  % ncols + 1 (a zero), so that the largest entry of every degree comes
  % from one gather and one max.
  ncols = first(end) - 1;
  pad = (ncols + 1) * ones(max(diff(first)), D + 1);
  for k = 0:D
    pad(1:first(k + 2) - first(k + 1), k + 1) = (first(k + 1):first(k + 2) - 1).';
  end
  deg = struct('first', first, 'D', D, 'S', S, 'w', w, 'pad', pad(:).', ...
               'rows', size(pad, 1), 'radius', radius);
end

function deg = ode_domain(Y, o, deg)
% The radius r of the box |x_i| <= r of deviations on which the map Y
% is as accurate as its own truncation allows: the bound r^D b_D of
% its highest degree (b_k the l1 norm of the degree-k coefficients, the
% size of the first neglected degree by the rule of Taylor models) at
% AbsTol + RelTol times the bound sum_k r^k b_k of the component, the
% smallest r over the components and at most 1 (on the unit box every
% coefficient counts alike). The equation has one positive root;
% r = ((AbsTol + RelTol B(r)) / b_D)^(1/D) contracts by about 1/D
% towards it, since B(r) is then ruled by the low degrees.
  if ~strcmp(o.jetnorm, 'domain')
    return
  end
  D = deg.D;
  if D == 0
    deg.radius = 1;
    deg.w = 1;
    return
  end
  b = abs(Y) * deg.S;
  r = 1;
  for it = 1:6
    B = b * (r .^ (0:D)).';
    r = min([1; ((o.atol + o.rtol * B) ./ b(:, D + 1)) .^ (1 / D)]);
  end
  deg.radius = r;
  deg.w = (r .^ (0:D)).';
end

function s = ode_size(Y, o, deg)
% The size of the state in the error norm: per component and degree, the
% largest coefficient ('degree'); the reference orbit ('orbit'); the
% bound of each component on the box of radius r (a number r, or the
% radius of ode_domain for 'domain').
  switch o.jetnorm
  case 'degree'
    A = abs(Y);
    A(:, end + 1) = 0;
    N = size(Y, 1);
    s = reshape(max(reshape(A(:, deg.pad), N, deg.rows, deg.D + 1), [], 2), N, deg.D + 1);
  case 'orbit'
    s = abs(Y(:, 1));
  otherwise
    s = (abs(Y) * deg.S) * deg.w;
  end
end

function r = ode_error(E, sY, sYnew, o, deg)
% The error estimate E against AbsTol + RelTol times the larger size of
% the state at the two ends of the step, in the same norm.
  r = max(max(ode_size(E, o, deg) ./ (o.atol + o.rtol * max(sY, sYnew))));
  % max passes over NaN: a single non-finite coefficient must reject.
  if ~isfinite(sum(E(:))) || ~isfinite(sum(sYnew(:)))
    r = Inf;
  end
end
