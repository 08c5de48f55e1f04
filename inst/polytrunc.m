%POLYTRUNC  Taylor maps, flows, transfer maps and normal forms: truncated power series for MATLAB and Octave.
%   polytrunc does double-precision arithmetic on truncated multivariate
%   polynomials (truncated power series, Taylor maps, differential
%   algebra) and polynomial maps, real or complex: Taylor maps of flows
%   and transfer maps of ODEs (jet transport), their composition,
%   inversion, derivatives, Lie series and normal forms. Every result is
%   cut to a range of degrees, and terms outside it are never formed.
%
%   Taylor maps as values: the tpoly class. help tpoly lists every method
%   by task, with the error identifiers. Methods live in the class folder
%   @tpoly: in Octave their help is reached as help @tpoly/NAME (for
%   instance help @tpoly/flow, demo @tpoly/flow), since help NAME searches
%   only functions on the path and lookfor no class folder.
%     x = tpoly(n, D)          the variables x1..xN, order D, sub-vectors n
%     F = 1 + x(1)*x(2)        algebra: + - .* ./ .^ * / \, exp, log, sin, ...
%     evaluate(F, X)           values at many points
%     compose(F, G)            composition;   mapinv(F)   inversion
%     deriv, integ, jacobian   derivatives;   lie, liebracket, flow (Lie series)
%     hamfield, poisson        Hamiltonian fields; issymplectic
%     [t, X] = ode78(f, tspan, X0)   transfer map of any ODE (also ode45), with events
%     S = normalform(M)        tunes, detuning, chromaticity, resonance terms
%     char(F), disp(F)         readable printing
%   Entries of a matrix-shaped tpoly are read in MATLAB's order F(:).

%   Compiled functions (coefficient matrix, size matrix, degree range)
%     ntrm     - Number of monomials of one degree.
%     ntrmsum  - Number of monomials over a range of degrees.
%     binom    - Binomial coefficient, also for negative n.
%     pows     - All monomials of a vector over a range of degrees.
%     polprod  - Product of polynomial matrices.
%     gradmat  - Jacobian of a polynomial map.
%     liedv    - Derivative of a polynomial map along a vector field.
%     subst    - Composition of polynomial maps.
%     tpolymul - Products of truncated polynomials row by row (tpoly's engine).
%
%   Cookbook (run each by name once the package is loaded; the files are in examples/)
%     cookbook_matlab_users   Taylor maps for MATLAB users: a first tour
%     cookbook_henon          the Henon map iterated by composition
%     cookbook_pendulum_flow  a pendulum flow as a Lie series, against ode45
%     cookbook_parameter      a map with a parameter, derivative by it
%     cookbook_inversion      inversion checked by composition
%     cookbook_constant_part  the constant-part pitfall, shown and avoided
%     cookbook_normal_form    tunes, chromaticity and detuning of a ring by normalform
%     cookbook_ode_jet        transfer maps of ODEs by ode78: Kepler, pendulum, a Poincare map
%     lorenz_taylor_map       the Lorenz flow with the compiled functions
%
%   polytrunc with no arguments prints this overview.
%
%   See also TPOLY, POWS, SUBST.
function polytrunc()
  help('polytrunc');
end
