function cookbook_parameter()
%COOKBOOK_PARAMETER  A Taylor map with a parameter sub-vector, and its derivative by the parameter.
%   The Henon map h(x, y; a) = (1 + y - a x^2, b x) with a = a0 + e: the
%   variables are (x, y | e), two phase-space variables in the first
%   sub-vector and the parameter deviation e in the second,
%   tpoly([2; 1], D). The parameter is carried along as a component of
%   its own, so that the map can be composed with itself:
%   Hp = (h(x, y; a0 + e), e).
%
%   1. The third iterate, by composition, and its derivative by the
%      parameter (deriv by variable 3) at a point, against the derivative
%      carried along the direct iteration (the chain rule, step by step).
%   2. The fixed point as a function of the parameter: with the map
%      expanded about the fixed point z0 of a0, K(z, e) = h(z0 + z; a0 + e)
%      - z0, the fixed points solve F(z, e) = K(z, e) - z = 0. mapinv
%      inverts F for every e (e is a trailing sub-vector, a parameter), so
%      z(e) = G(0, e) with G = mapinv(F), against the closed form of the
%      fixed point and of its derivative by a.
%
%   Run: cookbook_parameter (the plug-ins and the tpoly class on the path).
%
%   See also TPOLY, COMPOSE, DERIV, MAPINV, TRANSLATE.

a0 = 1.4;
b = 0.3;
D = 12;
v = tpoly([2; 1], D);                  % v(1) = x, v(2) = y, v(3) = e
Hp = [1 + v(2) - (a0 + v(3)) * v(1)^2; b * v(1); v(3)];
G3 = compose(Hp, compose(Hp, Hp));

p = [0.05; -0.02];
dG = evaluate(deriv(G3(1:2), 3), [p; 0]);
exact = henon3_da(p, a0, b);
fprintf('\nHenon map with a parameter, a = %g + e, order %d\n\n', a0, D);
fprintf('Third iterate at (%g, %g), derivative by a:\n', p(1), p(2));
fprintf('  by the Taylor map   [%.15f; %.15f]\n', dG(1), dG(2));
fprintf('  by the chain rule   [%.15f; %.15f]\n', exact(1), exact(2));

% The fixed point of a0 and the map about it.
z0 = fixed_point(a0, b);
K = translate(Hp(1:2), [z0; 0]) - z0;
F = K - v(1:2);
Z = mapinv(F);
fprintf('\nFixed point (%.6f, %.6f) of a = %g; z(e) = mapinv(h - id)(0, e):\n', z0(1), z0(2), a0);
fprintf('      e    error of z(e) against the closed form\n');
for e = [0.01 0.05 0.1]
  z = evaluate(Z, [0; 0; e]);
  fprintf('  %5.2f    %.2e\n', e, max(abs(z0 + z - fixed_point(a0 + e, b))));
end
dz = evaluate(deriv(Z, 3), [0; 0; 0]);
% Differentiating x = 1 + b x - a x^2: dx/da = -x^2 / (1 - b + 2 a x).
dx = -z0(1)^2 / (1 - b + 2 * a0 * z0(1));
fprintf('dz/da at e = 0: [%.15f; %.15f]\n', dz(1), dz(2));
fprintf('closed form:    [%.15f; %.15f]\n', dx, b * dx);
end

function dz = henon3_da(z, a, b)
% Three steps of the map with the derivative by a carried along.
dz = [0; 0];
for k = 1:3
  dz = [-2 * a * z(1) * dz(1) + dz(2) - z(1)^2; b * dz(1)];
  z = [1 + z(2) - a * z(1)^2; b * z(1)];
end
end

function z = fixed_point(a, b)
% x = 1 + b x - a x^2, the root with x > 0.
x = (-(1 - b) + sqrt((1 - b)^2 + 4 * a)) / (2 * a);
z = [x; b * x];
end
