function F = asin(F)
%ASIN  Inverse sine of a tpoly (Taylor map, truncated power series), elementwise.
%   asin(F) is the inverse sine of each entry of F, truncated at the order
%   of F: asin(a) plus the integral of (1 - (a + t)^2)^(-1/2) about the
%   constant part a, applied to the rest. a must not be 1 or -1.
%   A matrix-shaped F keeps its shape: the function acts entry by entry.
%
%   Example
%     x = tpoly(1, 4);
%     coeffs(asin(x))            % [0 1 0 1/6 0]
%
%   See also SIN, ACOS, ATAN, TPOLY.

  % One compiled call: [] where the series is left to the code below
  % (a coefficient or result beyond doubles, NaN, a pole or branch point,
  % a constant part where the real function turns complex).
  c = tpolymul(F.c, F.n, F.d, 'asin');
  if ~isempty(c)
    F.c = c;
    return
  end
  a = F.c(:, 1);
  F = series(F, [asin(a), inverse_sine_slope(a, F.d, 'asin')], 'asin');
end

%!test
%! % asin(x) = x + x^3/6 + 3 x^5/40 + 5 x^7/112
%! x = tpoly (1, 7);
%! assert (coeffs (asin (x)), [0 1 0 1/6 0 3/40 0 5/112], 1e-16);
%!test
%! % sin(asin(F)) = F about a non-zero point
%! x = tpoly (2, 5);
%! F = 0.6 + x(1) - x(2) .^ 2;
%! assert (coeffs (sin (asin (F))), coeffs (F), 1e-13);
%!error <constant part 1 or -1> asin (1 + tpoly (1, 2))
