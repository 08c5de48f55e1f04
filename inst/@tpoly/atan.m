function F = atan(F)
%ATAN  Inverse tangent of a tpoly (Taylor map, truncated power series), elementwise.
%   atan(F) is the inverse tangent of each entry of F, truncated at the
%   order of F: atan(a) plus the integral of 1 / (1 + (a + t)^2) about the
%   constant part a, applied to the rest. 1 + a^2 must be non-zero.
%   A matrix-shaped F keeps its shape: the function acts entry by entry.
%
%   Example
%     x = tpoly(1, 4);
%     coeffs(atan(x))            % [0 1 0 -1/3 0]
%
%   See also TAN, ASIN, ACOS, TPOLY.

  % One compiled call: [] where the series is left to the code below
  % (a coefficient or result beyond doubles, NaN, a pole or branch point,
  % a constant part where the real function turns complex).
  c = tpolymul(F.c, F.n, F.d, 'atan');
  if ~isempty(c)
    F.c = c;
    return
  end
  a = F.c(:, 1);
  D = F.d;
  K = numel(a);
  q = zeros(K, max(D, 3));
  q(:, 1) = 1 + a .^ 2;
  q(:, 2) = 2 * a;
  q(:, 3) = 1;
  if any(q(:, 1) == 0)
    error('polytrunc:atan:pole', ['atan: an entry has constant part i or -i, where the ', ...
          'inverse tangent has no Taylor series; expand about another point.']);
  end
  u = [ones(K, min(D, 1)), zeros(K, D - 1)];
  F = series(F, [atan(a), univariate_divide(u, q) ./ (1:D)], 'atan');
end

%!test
%! % atan(x) = x - x^3/3 + x^5/5 - x^7/7
%! x = tpoly (1, 7);
%! assert (coeffs (atan (x)), [0 1 0 -1/3 0 1/5 0 -1/7], 1e-16);
%!test
%! % tan(atan(F)) = F
%! x = tpoly (2, 5);
%! F = 0.8 + x(1) - 0.5 * x(1) .* x(2);
%! assert (coeffs (tan (atan (F))), coeffs (F), 1e-13);
