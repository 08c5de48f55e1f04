function varargout = ode78(f, tspan, X0, opts)
%ODE78  Transfer map of any ODE: Runge-Kutta 8(7) jet transport of a tpoly initial state, with events.
%   [t, X] = ode78(f, tspan, X0) integrates x' = f(t, x) from the initial
%   state X0, a tpoly, typically x0 + tpoly(n, D): the reference state x0
%   plus the deviations from it as variables. X0 is read as X0(:), N
%   components over nvars(X0) >= N variables. One integration carries the
%   whole Taylor map of the state in the initial deviations (jet
%   transport): row k of X is the transfer map from tspan(1) to t(k),
%   truncated at the order D of X0, and its constant part is the
%   reference orbit.
%
%   f(t, x) is the field as for Octave's and MATLAB's solvers, written with
%   ordinary operators and elementary functions, so that the same f runs
%   on doubles and on tpoly values. Build the derivative by
%   concatenation, dx = [x(2); -sin(x(1))]: the idiom dx = zeros(2, 1);
%   dx(1) = x(2) cannot hold a tpoly and stops with an error naming this
%   fix. Parameters enter as components of the state whose derivative f
%   returns as 0, or as further sub-vectors of variables of a tpoly that
%   f closes over (X(k, :) is then a parametric map, as mapinv takes).
%
%   tspan = [t0 tf] gives the map at every accepted step; tspan = [t0 t1
%   ... tf] at those times only, each reached by a step of its own. The
%   times may decrease: backward integration. t is a column of times, X a
%   numel(t)-by-N tpoly array, X(k, j) component j at t(k).
%
%   [t, X] = ode78(f, tspan, X0, opts) takes the options of odeset:
%   RelTol (default 1e-3), AbsTol (1e-6, a number or one per component),
%   MaxStep (a tenth of the span), InitialStep, Events. Refine is not
%   supported (give output times in tspan), and neither are Mass,
%   NonNegative, OutputFcn, Jacobian, NormControl.
%
%   Error control over the whole jet. The local error estimate of the
%   pair is taken over every coefficient, so that the high-order terms are
%   as accurate as the orbit. The norm is chosen by assigning the field
%   JetNorm after odeset (MATLAB's odeset refuses unknown names):
%     opts.JetNorm = 'degree'  (default) each degree of each component
%                              against its own size: the estimate of the
%                              degree-k coefficients of component j must
%                              stay below AbsTol(j) + RelTol * the largest
%                              degree-k coefficient of component j;
%     opts.JetNorm = 'domain'  the error on the box of deviations the map
%                              is good for: at every step the radius r at
%                              which the map's own truncation reaches the
%                              tolerance, r^D b_D = AbsTol + RelTol *
%                              sum_k r^k b_k (b_k the sum of the absolute
%                              degree-k coefficients of a component, the
%                              highest degree D standing for the first one
%                              left out; the smallest r over the
%                              components, at most 1), then the bound
%                              below with that r: the error of degree k
%                              counts with weight r^k, as it contributes
%                              where the map itself is at the tolerance;
%     opts.JetNorm = r         a radius: the bound sum_k r^k |degree-k
%                              coefficients| of the error on the box of
%                              deviations |x_i| <= r, against AbsTol +
%                              RelTol times the same bound of the state;
%     opts.JetNorm = 'orbit'   the reference orbit only (the constant
%                              parts), as for a point; the other
%                              coefficients are then not controlled.
%   The default resolves every degree to RelTol of its own size, so that
%   each coefficient is as accurate as the orbit, relatively: conserved
%   quantities of the jet hold coefficient by coefficient. High degrees
%   vary faster than the orbit, so it takes more steps than the orbit
%   alone would (about 3x for a pendulum at order 8, RelTol 1e-12).
%   'domain' and a radius take about as many steps as the orbit (within
%   1.1x on a pendulum at order 8 and a Kepler orbit at order 5) and keep
%   the map as accurate where it is evaluated, at deviations inside the
%   radius, but the high-degree coefficients themselves only to their
%   weight r^k: the pendulum's energy at order 8, RelTol 1e-12, holds to
%   2e-11 with the default, to 3e-6 coefficient by coefficient with
%   'domain'. RelTol bounds the local error of each step, as for MATLAB's
%   solvers; the map at the end carries the errors of all steps (that
%   pendulum's energy holds to 8e-9 at RelTol 1e-10).
%   Where the tolerance cannot be met (the step size falls to rounding),
%   ode78 stops with the error polytrunc:ode78:tolerance rather than
%   returning a partial map.
%
%   Events. [t, X, te, Xe, ie] = ode78(f, tspan, X0, odeset('Events', g))
%   with MATLAB's event function [value, isterminal, direction] = g(t, x).
%   isterminal and direction act on the reference orbit. On a tpoly state
%   the crossing time depends on the deviations: te(k) is a tpoly, the
%   time of flight to the section as a Taylor map of the initial
%   deviations (found by Newton's iteration on the jet), and Xe(k, :) the
%   state at the crossing (the Poincare map when the event is a section);
%   ie(k) the index of the event. At a terminal event t(end) =
%   constant(te(end)) and X(end, :) = Xe(end, :). Without events te is an
%   empty 0-by-1 tpoly, Xe 0-by-N, ie a 0-by-1 double. A section the orbit
%   crosses tangentially has no such map and stops with an error. Each
%   crossing costs about D + 1 short integrations of the jet (one per
%   degree of the time of flight) beside the step it falls in.
%
%   Errors, by identifier: polytrunc:ode78:field (f returns other than N
%   derivatives over the variables of X0), :assignment (the zeros idiom
%   above), :tspan, :state, :options, :refine, :events (the event
%   function's outputs, or a tangential crossing), :tolerance. Errors
%   raised inside f or the event function pass through unchanged.
%
%   sol = ode78(...) with one output gives a struct: sol.solver, sol.x
%   (the times, a row), sol.y (N-by-numel(t) tpoly), sol.stats (nsteps,
%   nfailed, nfevals) and, with events, sol.xe, sol.ye, sol.ie.
%
%   ode78 is the 13-stage pair of Prince and Dormand, order 8 carried on
%   with an embedded order 7 for the error; ode45 takes the same
%   arguments with the Dormand-Prince 5(4) pair, which is cheaper per
%   step and better at loose tolerances.
%
%   Example
%     % The pendulum q'' = -sin(q) from q = 1 at rest, deviations to order 6
%     f = @(t, x) [x(2); -sin(x(1))];
%     opts = odeset('RelTol', 1e-10, 'AbsTol', 1e-12);
%     [t, X] = ode78(f, [0 5], [1; 0] + tpoly(2, 6), opts);
%     M = X(end, :).';                   % the time-5 map, 2-by-1
%     linear(M)                          % its state-transition matrix
%     evaluate(M, [0.01; -0.02])         % the state from (1.01, -0.02)
%
%   See also ODE45, TPOLY, FLOW, MAPINV, EVALUATE, ODESET.
  if nargin < 3
    error('polytrunc:ode78:nargin', 'ode78: call ode78(f, tspan, X0) or ode78(f, tspan, X0, opts).');
  end
  if nargin < 4
    opts = [];
  end
  varargout = ode_solve('ode78', ode_tableau('dp87'), f, tspan, X0, opts, max(nargout, 1));
end

%!test
%! % the example of the help text, against pointwise integration
%! f = @(t, x) [x(2); -sin(x(1))];
%! opts = odeset ('RelTol', 1e-10, 'AbsTol', 1e-12);
%! [t, X] = ode78 (f, [0 5], [1; 0] + tpoly (2, 6), opts);
%! assert (t([1 end]), [0; 5]);
%! M = X(end, :).';
%! d = [0.01; -0.02];
%! [~, y] = ode45 (f, [0 5], [1; 0] + d, odeset ('RelTol', 1e-13, 'AbsTol', 1e-15));
%! assert (evaluate (M, d), y(end, :).', 1e-9);
%! L = linear (M);
%! assert (det (L), 1, 1e-9);   % the flow preserves area
%!test
%! % the time to the section x1 = 0 of x'' = -x from (1 + d1, d2)
%! z = tpoly (2, 4);
%! o = odeset ('RelTol', 1e-10, 'AbsTol', 1e-12, 'Events', @(t, x) deal (x(1), 1, -1));
%! [t, X, te, Xe, ie] = ode78 (@(t, x) [x(2); -x(1)], [0 5], [1; 0] + z, o);
%! assert (coeffs (te), coeffs (pi/2 + atan (z(2) ./ (1 + z(1)))), 1e-9);
%! assert (ie, 1);
%! assert (t(end), constant (te));
%!error <column of 2 derivatives> ode78 (@(t, x) x(1), [0 1], [1; 0] + tpoly (2, 2))
%!error <Refine is not supported> ode78 (@(t, x) -x, [0 1], 1 + tpoly (1, 2), odeset ('Refine', 4))
%!error <strictly increasing or strictly decreasing> ode78 (@(t, x) -x, [0 1 1], 1 + tpoly (1, 2))
%!demo
%! % The quarter period of the pendulum q'' = -sin(q) released at rest
%! % from q = 2 + d, as a Taylor map of the amplitude deviation d: the
%! % time of flight to the section q = 0, against K(sin((2 + d)/2)^2)
%! x = tpoly (1, 6);
%! f = @(t, y) [y(2); -sin(y(1))];
%! o = odeset ('RelTol', 1e-12, 'AbsTol', 1e-12, 'Events', @(t, y) deal (y(1), 1, -1));
%! [t, Y, te] = ode78 (f, [0 10], [2 + x; 0], o);
%! char (te, {'d'})
%! d = linspace (-0.2, 0.2, 5);
%! [evaluate(te, d); ellipke(sin ((2 + d) / 2) .^ 2)]
