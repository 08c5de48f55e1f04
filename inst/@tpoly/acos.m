function F = acos(F)
%ACOS  Inverse cosine of a tpoly (Taylor map, truncated power series), elementwise.
%   acos(F) is the inverse cosine of each entry of F, truncated at the
%   order of F: acos(a) minus the integral of (1 - (a + t)^2)^(-1/2) about
%   the constant part a, applied to the rest. a must not be 1 or -1.
%   A matrix-shaped F keeps its shape: the function acts entry by entry.
%
%   Example
%     x = tpoly(1, 4);
%     coeffs(acos(x))            % [pi/2 -1 0 -1/6 0]
%
%   See also COS, ASIN, ATAN, TPOLY.

  % One compiled call: [] where the series is left to the code below
  % (a coefficient or result beyond doubles, NaN, a pole or branch point,
  % a constant part where the real function turns complex).
  c = tpolymul(F.c, F.n, F.d, 'acos');
  if ~isempty(c)
    F.c = c;
    return
  end
  a = F.c(:, 1);
  F = series(F, [acos(a), -inverse_sine_slope(a, F.d, 'acos')], 'acos');
end

%!test
%! % acos(x) = pi/2 - asin(x)
%! x = tpoly (1, 5);
%! assert (coeffs (acos (x)), [pi/2, -1, 0, -1/6, 0, -3/40], 1e-15);
%!test
%! % cos(acos(F)) = F
%! x = tpoly (2, 4);
%! F = -0.3 + 2 * x(2) + x(1) .* x(2);
%! assert (coeffs (cos (acos (F))), coeffs (F), 1e-13);
%!error <constant part 1 or -1> acos (-1 + tpoly (1, 2))
