function cookbook_henon()
%COOKBOOK_HENON  Taylor maps by composition: the Henon map iterated, against direct iteration.
%   The Henon map h(x, y) = (1 + y - a x^2, b x) is a polynomial of degree
%   2; its k-th iterate is a polynomial of degree 2^k. As a tpoly of order
%   D, the iterate h o h o ... o h is built by composition from the left,
%   G_k = compose(H, G_(k-1)): H is the exact polynomial, so G_k is the
%   exact iterate cut at degree D (composing from the right instead, with
%   the constant part of H inside, is the pitfall that
%   cookbook_constant_part shows). The table compares evaluate(G_k, X)
%   with k direct iterations of h at points X of two radii: the difference
%   is the tail of degrees above D, which falls by about 10^(D+1) from
%   radius 0.1 to radius 0.01 until it reaches rounding.
%
%   Run: cookbook_henon (the plug-ins and the tpoly class on the path).
%
%   See also TPOLY, COMPOSE, EVALUATE.

a = 1.4;
b = 0.3;
D = 10;
x = tpoly(2, D);
H = [1 + x(2) - a * x(1)^2; b * x(1)];
fprintf('\nHenon map (a = %g, b = %g) iterated by composition at order %d\n\n', a, b, D);
disp(char(H));
fprintf('\n  iterations  degree of the iterate  |G - direct|, r = 0.1  r = 0.01\n');
G = H;
for k = 1:6
  if k > 1
    G = compose(H, G);
  end
  err = zeros(1, 2);
  radii = [0.1 0.01];
  for j = 1:2
    X = points(radii(j));
    err(j) = max(max(abs(evaluate(G, X) - iterate(X, a, b, k))));
  end
  fprintf('  %10d  %21d  %21.2e  %8.2e\n', k, 2^k, err(1), err(2));
end
fprintf('\nUp to degree %d the iterates are exact (errors at rounding); beyond, the\n', D);
fprintf('dropped degrees show as an error that shrinks like r^%d.\n', D + 1);
end

function X = points(r)
% Points on a circle of radius r about the origin.
t = linspace(0, 2 * pi, 13);
X = r * [cos(t(1:12)); sin(t(1:12))];
end

function Y = iterate(Y, a, b, k)
for j = 1:k
  Y = [1 + Y(2, :) - a * Y(1, :).^2; b * Y(1, :)];
end
end
