function varargout = ode45(f, tspan, X0, opts)
%ODE45  Transfer map of any ODE: Dormand-Prince 5(4) jet transport of a tpoly initial state, with events.
%   [t, X] = ode45(f, tspan, X0) integrates x' = f(t, x) from the initial
%   state X0, a tpoly, typically x0 + tpoly(n, D): the reference state x0
%   plus the deviations from it as variables. X0 is read as X0(:), N
%   components over nvars(X0) >= N variables; row k of the numel(t)-by-N
%   tpoly array X is the Taylor map of the state at t(k) in the initial
%   deviations, truncated at the order D of X0. Octave and MATLAB call
%   this method whenever an argument is a tpoly; with doubles their own
%   ode45 runs.
%
%   The forms are those of ode78: [t, X] = ode45(f, tspan, X0, opts),
%   tspan = [t0 tf] (a map at every step) or [t0 t1 ... tf] (maps at those
%   times), decreasing times for backward integration; the options
%   RelTol, AbsTol, MaxStep, InitialStep and Events of odeset and
%   opts.JetNorm ('degree', 'domain', 'orbit' or a radius) for the error
%   norm over the jet; [t, X, te, Xe, ie] with events, te the crossing times as
%   tpoly maps of the deviations and Xe the states there; sol = ode45(...)
%   a struct. Write f with concatenation, dx = [x(2); -x(1)], never by
%   assignment into zeros(N, 1). Where the tolerance cannot be met, ode45
%   stops with the error polytrunc:ode45:tolerance. See help ode78 for
%   each of them.
%
%   The pair is the 7-stage Dormand-Prince 5(4) with the fifth order
%   carried on and the last stage reused as the next step's first.
%   Its steps are cheaper than ode78's; at tight tolerances (RelTol 1e-8
%   and below) ode78 takes far fewer of them and is faster.
%
%   Example
%     % The harmonic oscillator x'' = -x: the time-pi/2 map is a rotation
%     f = @(t, x) [x(2); -x(1)];
%     [t, X] = ode45(f, [0 pi/2], [1; 0] + tpoly(2, 3), odeset('RelTol', 1e-9, 'AbsTol', 1e-12));
%     linear(X(end, :).')                % [0 1; -1 0] to 1e-8
%
%   See also ODE78, TPOLY, FLOW, EVALUATE, ODESET.
  if nargin < 3
    error('polytrunc:ode45:nargin', 'ode45: call ode45(f, tspan, X0) or ode45(f, tspan, X0, opts).');
  end
  if nargin < 4
    opts = [];
  end
  varargout = ode_solve('ode45', ode_tableau('dp54'), f, tspan, X0, opts, max(nargout, 1));
end

%!test
%! % the example of the help text: a rotation by pi/2
%! f = @(t, x) [x(2); -x(1)];
%! [t, X] = ode45 (f, [0 pi/2], [1; 0] + tpoly (2, 3), odeset ('RelTol', 1e-9, 'AbsTol', 1e-12));
%! M = X(end, :).';
%! assert (linear (M), [0 1; -1 0], 1e-8);
%! assert (constant (M), [0; -1], 1e-8);
%!test
%! % output times, forward and backward: the map is the rotation by t
%! f = @(t, x) [x(2); -x(1)];
%! for tspan = {[0 1 2 3], [0 -0.5 -2]}
%!   [t, X] = ode45 (f, tspan{1}, [1; 0] + tpoly (2, 2), odeset ('RelTol', 1e-10, 'AbsTol', 1e-12));
%!   assert (t, tspan{1}(:));
%!   assert (linear (X(end, :).'), [cos(t(end)), sin(t(end)); -sin(t(end)), cos(t(end))], 1e-8);
%! end
%!error <dx = \[x\(2\); -x\(1\)\]> ode45 (@(t, x) [x; x], [0 1], [1; 0] + tpoly (2, 2))
%!error <tspan must be a real numeric vector> ode45 (@(t, x) -x, {0, 1}, 1 + tpoly (1, 2))
%!demo
%! % The harmonic oscillator's map over three periods is the identity;
%! % ode45 keeps the whole jet, degree by degree, to the tolerance
%! f = @(t, x) [x(2); -x(1)];
%! [t, X] = ode45 (f, [0 6*pi], [1; 0] + tpoly (2, 4), odeset ('RelTol', 1e-10, 'AbsTol', 1e-12));
%! M = X(end, :).';
%! C = coeffs (M);
%! C(:, 2:3) = C(:, 2:3) - eye (2);
%! C(1, 1) = C(1, 1) - 1;
%! printf ('%d steps, largest coefficient off the identity %.1e\n', numel (t) - 1, max (abs (C(:))));
