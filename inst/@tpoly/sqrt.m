function F = sqrt(F)
%SQRT  Square root of a tpoly (Taylor map, truncated power series), elementwise.
%   sqrt(F) is the principal square root of each entry of F, truncated at
%   the order of F: with F = a + R, sqrt(a) * sum_k binom(1/2, k) (R/a)^k.
%   The constant part of every entry must be non-zero.
%   A matrix-shaped F keeps its shape: the function acts entry by entry.
%
%   Example
%     x = tpoly(1, 3);
%     coeffs(sqrt(1 + x))        % [1 1/2 -1/8 1/16]
%
%   See also POWER, LOG, TPOLY.

  % One compiled call: [] where the series is left to the code below
  % (a coefficient or result beyond doubles, NaN, a pole or branch point,
  % a constant part where the real function turns complex).
  c = tpolymul(F.c, F.n, F.d, 'sqrt');
  if ~isempty(c)
    F.c = c;
    return
  end
  a = F.c(:, 1);
  if any(a == 0)
    error('polytrunc:sqrt:zero', ['sqrt: an entry has constant part 0, where the square root ', ...
          'has no Taylor series; expand about a point where the argument is not 0 (translate).']);
  end
  % sqrt(a) * binom(1/2, j) / a^j, with sqrt(a) itself rather than
  % a^(1/2), which is not exactly imaginary for a negative a.
  j = 0:F.d;
  A = sqrt(a) .* cumprod([1, (0.5 - j(1:end - 1)) ./ j(2:end)]) ./ a .^ j;
  % About an infinite constant part the slopes a^(1/2 - j) vanish, where
  % the quotient above is Inf / Inf.
  big = isinf(a);
  if any(big)
    A(big, 2:end) = 0;
  end
  F = series(F, A, 'sqrt');
end

%!test
%! % sqrt(1 + x) = 1 + x/2 - x^2/8 + x^3/16 - 5 x^4/128
%! x = tpoly (1, 4);
%! assert (coeffs (sqrt (1 + x)), [1 1/2 -1/8 1/16 -5/128], 1e-15);
%!test
%! % sqrt(4 + x1)^2 = 4 + x1; sqrt of a negative constant part is imaginary
%! x = tpoly (2, 5);
%! F = 4 + x(1) + 3 * x(1) * x(2);
%! assert (coeffs (sqrt (F) .* sqrt (F)), coeffs (F), 1e-14);
%! assert (constant (sqrt (-4 + x(1))), 2i);
%!error <constant part 0> sqrt (tpoly (2, 3))
%!test
%! % about Inf: sqrt(Inf + t) = Inf + 0 t + ..., never NaN
%! assert (coeffs (sqrt (Inf + tpoly (1, 3))), [Inf 0 0 0]);
