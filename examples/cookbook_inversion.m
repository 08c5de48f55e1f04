function cookbook_inversion()
%COOKBOOK_INVERSION  Inversion of a Taylor map, checked by composition.
%   F is a nonlinear map of three variables with F(0) = 0 and an
%   invertible linear part; G = mapinv(F) is its inverse as a tpoly of the
%   same order. The checks:
%     - compose(F, G) and compose(G, F) against the identity, coefficient
%       by coefficient (they agree to rounding up to the order);
%     - G(F(x)) - x at points of two radii: the truncated tail, shrinking
%       like r^(D+1);
%     - the inverse of a time-T flow is the time -T flow: mapinv(flow(V, T))
%       against flow(V, -T).
%
%   Run: cookbook_inversion (the plug-ins and the tpoly class on the path).
%
%   See also TPOLY, MAPINV, COMPOSE, FLOW.

D = 8;
x = tpoly(3, D);
F = [2 * x(1) + x(2) + 0.5 * x(2) * x(3); x(2) - x(3)^2 + 0.2 * sin(x(1)); x(3) + x(1) * x(2)];
G = mapinv(F);
I = coeffs(tpoly(3, D));
fprintf('\nInverse of a map of 3 variables at order %d:\n\n', D);
disp(char(F));
fprintf('\n  |compose(F, G) - id| = %.2e   |compose(G, F) - id| = %.2e (coefficients)\n', ...
        max(max(abs(coeffs(compose(F, G)) - I))), max(max(abs(coeffs(compose(G, F)) - I))));
fprintf('\n  radius  |G(F(x)) - x| at points\n');
for r = [0.1 0.01]
  X = r * [1 -1 0.5 0; 0.5 1 -1 1; -0.5 0 1 -1];
  fprintf('  %6.2f  %.2e\n', r, max(max(abs(evaluate(G, evaluate(F, X)) - X))));
end

V = [x(2); -x(1) + x(1) * x(3); x(1)^2 - x(3)];
T = 0.5;
fprintf('\n  |mapinv(flow(V, T)) - flow(V, -T)| = %.2e (coefficients, T = %g)\n', ...
        max(max(abs(coeffs(mapinv(flow(V, T))) - coeffs(flow(V, -T))))), T);
end
