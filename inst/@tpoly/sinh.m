function F = sinh(F)
%SINH  Hyperbolic sine of a tpoly (Taylor map, truncated power series), elementwise.
%   sinh(F) is the hyperbolic sine of each entry of F, truncated at the
%   order of F: with F = a + R, sinh(a) cosh(R) + cosh(a) sinh(R).
%   A matrix-shaped F keeps its shape: the function acts entry by entry.
%
%   Example
%     x = tpoly(1, 4);
%     coeffs(sinh(x))            % [0 1 0 1/6 0]
%
%   See also COSH, TANH, EXP, TPOLY.

  % One compiled call: [] where the series is left to the code below
  % (a coefficient or result beyond doubles, NaN, a pole or branch point,
  % a constant part where the real function turns complex).
  c = tpolymul(F.c, F.n, F.d, 'sinh');
  if ~isempty(c)
    F.c = c;
    return
  end
  a = F.c(:, 1);
  cyc = [sinh(a), cosh(a)];
  f = cumprod([1, 1:F.d]);
  A = cyc(:, mod(0:F.d, 2) + 1) ./ f;
  if any(isinf(A(:)))
    % cosh(a) overflows: the series divided by it, [tanh(a), 1, ...].
    cyc = [tanh(a), ones(size(a))];
    F = series(F, cyc(:, mod(0:F.d, 2) + 1) ./ f, 'sinh', cosh(a));
  else
    F = series(F, A, 'sinh');
  end
end

%!test
%! % sinh(x) = x + x^3/6 + x^5/120
%! x = tpoly (1, 5);
%! assert (coeffs (sinh (x)), [0 1 0 1/6 0 1/120], 1e-16);
%!test
%! % sinh(F) = (exp(F) - exp(-F)) / 2
%! x = tpoly ([1; 1], 5);
%! F = 0.3 - x(1) + 2 * x(2) .^ 2;
%! assert (coeffs (sinh (F)), coeffs ((exp (F) - exp (-F)) / 2), 1e-14);
%!test
%! % sinh(-1000 + t) = sinh(-1000) cosh(t) + cosh(-1000) sinh(t): -Inf, Inf, ...
%! x = tpoly (2, 3);
%! F = sinh (-1000 + x(1));
%! assert (coeff (F, [0 0; 1 0; 2 0; 3 0; 0 1]), [-Inf Inf -Inf Inf 0]);
