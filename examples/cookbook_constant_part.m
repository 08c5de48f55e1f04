function cookbook_constant_part()
%COOKBOOK_CONSTANT_PART  The constant-part pitfall of composing truncated maps, shown and avoided.
%   A tpoly of order D keeps the degrees 0..D of a map. Composing it with
%   an inner map that has a constant part re-expands it about another
%   point: every term of the outer map feeds all the degrees below it, so
%   the terms above D that the truncation dropped would have contributed
%   too, and the result is not the truncation of the exact composition.
%
%   1. One variable: E = exp(x) at order D, composed with 1 + x. The exact
%      exp(1 + x) = e*exp(x) has constant part e; the composition gives
%      sum_{k<=D} 1/k!, short by about 1/(D+1)!, and every coefficient is
%      off alike. The cure is to expand where the map is used: exp(1 + x)
%      built directly, the series of exp about the constant part 1, is
%      right to rounding.
%   2. Iterating the Henon map h from the right, G_k = compose(G_(k-1), H),
%      puts H with its constant part inside the truncated G_(k-1), and the
%      iterate drifts from direct iteration at every point, even at the
%      origin; from the left, compose(H, G_(k-1)), it does not. Expanded
%      about its fixed point z0, K(z) = h(z0 + z) - z0 has no constant
%      part, and composition in either order is exact up to the order.
%
%   Run: cookbook_constant_part (the plug-ins and the tpoly class on the path).
%
%   See also TPOLY, COMPOSE, TRANSLATE.

D = 6;
y = tpoly(1, D);
E = exp(y);
shifted = compose(E, 1 + y);
fprintf('\nexp(x) at order %d composed with 1 + x, against exp(1 + x) = e*exp(x):\n', D);
c = coeffs(shifted);
exact = exp(1) ./ factorial(0:D);
fprintf('  %-8s %-20s %-20s %s\n', 'degree', 'compose(E, 1 + x)', 'exact', 'difference');
for k = 0:D
  fprintf('  %-8d %-20.15f %-20.15f %.2e\n', k, c(k + 1), exact(k + 1), c(k + 1) - exact(k + 1));
end
direct = coeffs(exp(1 + y));
fprintf('  built about the point of use, exp(1 + x): largest difference %.2e\n', ...
        max(abs(direct - exact)));

a = 1.4;
b = 0.3;
D = 10;
x = tpoly(2, D);
H = [1 + x(2) - a * x(1)^2; b * x(1)];
[left, right] = iterates(H, 5);
X = [0 0.01 -0.02; 0 0.02 0.01];
Y = henon(X, a, b, 5);
fprintf('\nHenon map iterated 5 times at order %d, against direct iteration at\n', D);
fprintf('the origin and two points of size 0.02:\n');
fprintf('  from the left,  compose(H, G):  %.2e\n', max(max(abs(evaluate(left, X) - Y))));
fprintf('  from the right, compose(G, H):  %.2e   <- the pitfall\n', ...
        max(max(abs(evaluate(right, X) - Y))));

z0 = [(-(1 - b) + sqrt((1 - b)^2 + 4 * a)) / (2 * a); 0];
z0(2) = b * z0(1);
K = translate(H, z0) - z0;
[left, right] = iterates(K, 5);
Z0 = henon(X + z0, a, b, 5);
fprintf('\nAbout the fixed point (%.4f, %.4f), K(z) = h(z0 + z) - z0:\n', z0(1), z0(2));
fprintf('  from the left:   %.2e\n', max(max(abs(evaluate(left, X) + z0 - Z0))));
fprintf('  from the right:  %.2e\n', max(max(abs(evaluate(right, X) + z0 - Z0))));
cl = coeffs(left);
fprintf('  left against right, coefficients: %.2e of the largest (%.2e)\n', ...
        max(max(abs(cl - coeffs(right)))) / max(abs(cl(:))), max(abs(cl(:))));
end

function [left, right] = iterates(H, k)
% The k-th iterate of H by composition from the left and from the right.
left = H;
right = H;
for j = 2:k
  left = compose(H, left);
  right = compose(right, H);
end
end

function Y = henon(Y, a, b, k)
for j = 1:k
  Y = [1 + Y(2, :) - a * Y(1, :).^2; b * Y(1, :)];
end
end
