function F = sin(F)
%SIN  Sine of a tpoly (Taylor map, truncated power series), elementwise.
%   sin(F) is the sine of each entry of F, truncated at the order of F:
%   with F = a + R, sin(a) cos(R) + cos(a) sin(R).
%   A matrix-shaped F keeps its shape: the function acts entry by entry.
%
%   Example
%     x = tpoly(1, 4);
%     coeffs(sin(x))             % [0 1 0 -1/6 0]
%     y = tpoly(2, 3);
%     char(sin(y))               % x1 - 0.166666666666667*x1^3, the same in x2
%
%   See also COS, TAN, ASIN, TPOLY.

  % One compiled call: [] where the series is left to the code below
  % (a coefficient or result beyond doubles, NaN, a pole or branch point,
  % a constant part where the real function turns complex).
  c = tpolymul(F.c, F.n, F.d, 'sin');
  if ~isempty(c)
    F.c = c;
    return
  end
  a = F.c(:, 1);
  D = F.d;
  s = sin(a);
  c = cos(a);
  cyc = [s, c, -s, -c];
  F = series(F, cyc(:, mod(0:D, 4) + 1) ./ cumprod([1, 1:D]), 'sin');
end

%!test
%! % sin(x) = x - x^3/6 + x^5/120 - x^7/5040
%! x = tpoly (1, 7);
%! assert (coeffs (sin (x)), [0 1 0 -1/6 0 1/120 0 -1/5040], 1e-16);
%!test
%! % sin(F)^2 + cos(F)^2 = 1 about a non-zero point, two variables
%! x = tpoly (2, 6);
%! F = 0.7 + x(1) - 2 * x(1) * x(2) + x(2) .^ 3;
%! assert (coeffs (sin (F) .^ 2 + cos (F) .^ 2), [1, zeros(1, 27)], 1e-14);
