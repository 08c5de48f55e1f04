function F = cosh(F)
%COSH  Hyperbolic cosine of a tpoly (Taylor map, truncated power series), elementwise.
%   cosh(F) is the hyperbolic cosine of each entry of F, truncated at the
%   order of F: with F = a + R, cosh(a) cosh(R) + sinh(a) sinh(R).
%   A matrix-shaped F keeps its shape: the function acts entry by entry.
%
%   Example
%     x = tpoly(1, 4);
%     coeffs(cosh(x))            % [1 0 1/2 0 1/24]
%
%   See also SINH, TANH, EXP, TPOLY.

  % One compiled call: [] where the series is left to the code below
  % (a coefficient or result beyond doubles, NaN, a pole or branch point,
  % a constant part where the real function turns complex).
  c = tpolymul(F.c, F.n, F.d, 'cosh');
  if ~isempty(c)
    F.c = c;
    return
  end
  a = F.c(:, 1);
  cyc = [cosh(a), sinh(a)];
  f = cumprod([1, 1:F.d]);
  A = cyc(:, mod(0:F.d, 2) + 1) ./ f;
  if any(isinf(A(:)))
    % cosh(a) overflows: the series divided by it, [1, tanh(a), ...].
    cyc = [ones(size(a)), tanh(a)];
    F = series(F, cyc(:, mod(0:F.d, 2) + 1) ./ f, 'cosh', cosh(a));
  else
    F = series(F, A, 'cosh');
  end
end

%!test
%! % cosh(x) = 1 + x^2/2 + x^4/24
%! x = tpoly (1, 4);
%! assert (coeffs (cosh (x)), [1 0 1/2 0 1/24], 1e-16);
%!test
%! % cosh(F)^2 - sinh(F)^2 = 1
%! x = tpoly (2, 5);
%! F = -0.4 + x(1) .* x(2) + 3 * x(2);
%! assert (coeffs (cosh (F) .^ 2 - sinh (F) .^ 2), [1, zeros(1, 20)], 1e-13);
%!test
%! % cosh(1000 + t): every coefficient cosh(1000) / k! or sinh(1000) / k!, Inf
%! x = tpoly (2, 2);
%! assert (coeff (cosh (1000 + x(2)), [0 0; 0 1; 0 2; 1 0; 1 1]), [Inf Inf Inf 0 0]);
