function F = exp(F)
%EXP  Exponential of a tpoly (Taylor map, truncated power series), elementwise.
%   exp(F) is the exponential of each entry of F, truncated at the order
%   of F: with F = a + R (a the constant part), exp(a) times the series
%   sum_k R^k / k!.
%   A matrix-shaped F keeps its shape: the function acts entry by entry.
%
%   Example
%     x = tpoly(1, 4);
%     coeffs(exp(x))             % [1 1 1/2 1/6 1/24]
%     y = tpoly(2, 2);
%     size(exp([y(1), 1 + y(2)]))   % [1 2]
%
%   See also LOG, POWER, TPOLY.

  % One compiled call: [] where the series is left to the code below
  % (a coefficient or result beyond doubles, NaN, a pole or branch point,
  % a constant part where the real function turns complex).
  c = tpolymul(F.c, F.n, F.d, 'exp');
  if ~isempty(c)
    F.c = c;
    return
  end
  % exp(a + R) = exp(a) exp(R): where exp(a) overflows, the series of
  % exp(R) scaled by it, so that exp(1000 + x1) has Inf coefficients where
  % the mathematics has them and zeros elsewhere.
  s = exp(F.c(:, 1));
  A = s ./ cumprod([1, 1:F.d]);
  if any(isinf(A(:)))
    F = series(F, ones(size(s)) ./ cumprod([1, 1:F.d]), 'exp', s);
  else
    F = series(F, A, 'exp');
  end
end

%!test
%! % exp(x) = sum x^k / k!
%! x = tpoly (1, 6);
%! assert (coeffs (exp (x)), 1 ./ factorial (0:6), 1e-15);
%!test
%! % exp(1 + x1 + x2) = e * exp(x1) * exp(x2): coefficient e / (i! j!)
%! x = tpoly (2, 4);
%! E = [3 1; 0 2; 2 2; 0 0];
%! assert (coeff (exp (1 + x(1) + x(2)), E), e ./ prod (factorial (E), 2).', 1e-14);
%!test
%! % exp(1000) overflows: e^1000 / k! is Inf for every x1^k, and the terms
%! % in x2 stay 0 (never NaN)
%! x = tpoly (2, 3);
%! F = exp (1000 - x(1));
%! assert (coeff (F, [0 0; 1 0; 2 0; 3 0; 0 1; 1 1]), [Inf -Inf Inf -Inf 0 0]);
%! assert (coeff (exp (-1000 + x(1)), [0 0; 1 0]), [0 0]);
