function F = tanh(F)
%TANH  Hyperbolic tangent of a tpoly (Taylor map, truncated power series), elementwise.
%   tanh(F) is the hyperbolic tangent of each entry of F, truncated at the
%   order of F: the series of sinh(a + t) / cosh(a + t) about the constant
%   part a, applied to the rest.
%   A matrix-shaped F keeps its shape: the function acts entry by entry.
%
%   Example
%     x = tpoly(1, 4);
%     coeffs(tanh(x))            % [0 1 0 -1/3 0]
%
%   See also SINH, COSH, TAN, TPOLY.

  % One compiled call: [] where the series is left to the code below
  % (a coefficient or result beyond doubles, NaN, a pole or branch point,
  % a constant part where the real function turns complex).
  c = tpolymul(F.c, F.n, F.d, 'tanh');
  if ~isempty(c)
    F.c = c;
    return
  end
  a = F.c(:, 1);
  sh = sinh(a);
  ch = cosh(a);
  f = cumprod([1, 1:F.d]);
  k = mod(0:F.d, 2) + 1;
  sinhs = [sh, ch];
  coshs = [ch, sh];
  A = univariate_divide(sinhs(:, k) ./ f, coshs(:, k) ./ f);
  if ~all(isfinite(A(:))) && ~any(isnan(a))
    % sinh(a) and cosh(a) overflow (|a| > 710, or a = Inf): the addition formula
    % tanh(a + t) = (tanh(a) + tanh(t)) / (1 + tanh(a) tanh(t)), with the
    % series of tanh(t) at 0.
    T = univariate_divide(mod(0:F.d, 2) ./ f, (1 - mod(0:F.d, 2)) ./ f);
    ta = tanh(a);
    one = [1, zeros(1, F.d)];
    A = univariate_divide(ta .* one + T, one + ta .* T);
  end
  F = series(F, A, 'tanh');
end

%!test
%! % tanh(x) = x - x^3/3 + 2 x^5/15 - 17 x^7/315
%! x = tpoly (1, 7);
%! assert (coeffs (tanh (x)), [0 1 0 -1/3 0 2/15 0 -17/315], 1e-16);
%!test
%! % 1 - tanh(F)^2 = 1 / cosh(F)^2
%! x = tpoly (2, 4);
%! F = 0.5 + 2 * x(1) + x(1) .* x(2);
%! assert (coeffs (1 - tanh (F) .^ 2), coeffs (1 ./ cosh (F) .^ 2), 1e-13);
%!test
%! % beyond |a| = 710 sinh and cosh overflow; tanh(1000 + t) = 1 + O(e^-2000)
%! x = tpoly (2, 4);
%! assert (coeffs (tanh (1000 + x(1) - x(2))), [1, zeros(1, 14)]);
%! assert (coeffs (tanh (-1000 + x(1))), [-1, zeros(1, 14)]);
%!assert (coeffs (tanh (-Inf + tpoly (1, 3))), [-1 0 0 0])
