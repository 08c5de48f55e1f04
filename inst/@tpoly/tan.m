function F = tan(F)
%TAN  Tangent of a tpoly (Taylor map, truncated power series), elementwise.
%   tan(F) is the tangent of each entry of F, truncated at the order of F:
%   the series of sin(a + t) / cos(a + t) about the constant part a,
%   applied to the rest.
%   A matrix-shaped F keeps its shape: the function acts entry by entry.
%
%   Example
%     x = tpoly(1, 4);
%     coeffs(tan(x))             % [0 1 0 1/3 0]
%
%   See also SIN, COS, ATAN, TPOLY.

  % One compiled call: [] where the series is left to the code below
  % (a coefficient or result beyond doubles, NaN, a pole or branch point,
  % a constant part where the real function turns complex).
  c = tpolymul(F.c, F.n, F.d, 'tan');
  if ~isempty(c)
    F.c = c;
    return
  end
  a = F.c(:, 1);
  s = sin(a);
  c = cos(a);
  f = cumprod([1, 1:F.d]);
  k = mod(0:F.d, 4) + 1;
  sins = [s, c, -s, -c];
  coss = [c, -s, -c, s];
  A = univariate_divide(sins(:, k) ./ f, coss(:, k) ./ f);
  if ~all(isfinite(A(:))) && ~any(isnan(a))
    % sin(a) and cos(a) overflow (|imag(a)| > 710): the addition formula
    % tan(a + t) = (tan(a) + tan(t)) / (1 - tan(a) tan(t)), with the
    % series of tan(t) at 0.
    j = 0:F.d;
    sgn = (-1) .^ floor(j / 2);
    T = univariate_divide(mod(j, 2) .* sgn ./ f, (1 - mod(j, 2)) .* sgn ./ f);
    ta = tan(a);
    one = [1, zeros(1, F.d)];
    A = univariate_divide(ta .* one + T, one - ta .* T);
  end
  F = series(F, A, 'tan');
end

%!test
%! % tan(x) = x + x^3/3 + 2 x^5/15 + 17 x^7/315
%! x = tpoly (1, 7);
%! assert (coeffs (tan (x)), [0 1 0 1/3 0 2/15 0 17/315], 1e-16);
%!test
%! % tan(F) .* cos(F) = sin(F) about a non-zero point
%! x = tpoly (2, 5);
%! F = 1.1 + x(1) - x(2) .^ 2;
%! assert (coeffs (tan (F) .* cos (F)), coeffs (sin (F)), 1e-13);
%!test
%! % tan(1000i + t) = i + O(e^-2000): sin and cos of 1000i overflow
%! x = tpoly (1, 5);
%! assert (coeffs (tan (1000i + x)), [1i, zeros(1, 5)]);
