function F = log(F)
%LOG  Natural logarithm of a tpoly (Taylor map, truncated power series), elementwise.
%   log(F) is the logarithm of each entry of F, truncated at the order of
%   F: with F = a + R, log(a) + sum_k (-1)^(k+1) (R/a)^k / k. The constant
%   part of every entry must be non-zero (the principal branch is taken,
%   so a negative constant part gives a complex result).
%   A matrix-shaped F keeps its shape: the function acts entry by entry.
%
%   Example
%     x = tpoly(1, 4);
%     coeffs(log(1 + x))         % [0 1 -1/2 1/3 -1/4]
%
%   See also EXP, SQRT, TPOLY.

  % One compiled call: [] where the series is left to the code below
  % (a coefficient or result beyond doubles, NaN, a pole or branch point,
  % a constant part where the real function turns complex).
  c = tpolymul(F.c, F.n, F.d, 'log');
  if ~isempty(c)
    F.c = c;
    return
  end
  a = F.c(:, 1);
  if any(a == 0)
    error('polytrunc:log:zero', ['log: an entry has constant part 0, where the logarithm has ', ...
          'no Taylor series; expand about a point where the argument is not 0 (translate).']);
  end
  k = 1:F.d;
  F = series(F, [log(a), (-1) .^ (k + 1) ./ k ./ a .^ k], 'log');
end

%!test
%! % log(1 + x) = x - x^2/2 + x^3/3 - ...
%! x = tpoly (1, 5);
%! assert (coeffs (log (1 + x)), [0 1 -1/2 1/3 -1/4 1/5], 1e-15);
%!test
%! % log(2 x1) about x1 = 3: log(6) + log(1 + x1/3)
%! x = tpoly (1, 3);
%! assert (coeffs (log (2 * (3 + x))), [log(6), 1/3, -1/18, 1/81], 1e-15);
%!error <constant part 0> log (tpoly (2, 3))
