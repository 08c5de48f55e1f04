function F = cos(F)
%COS  Cosine of a tpoly (Taylor map, truncated power series), elementwise.
%   cos(F) is the cosine of each entry of F, truncated at the order of F:
%   with F = a + R, cos(a) cos(R) - sin(a) sin(R).
%   A matrix-shaped F keeps its shape: the function acts entry by entry.
%
%   Example
%     x = tpoly(1, 4);
%     coeffs(cos(x))             % [1 0 -1/2 0 1/24]
%
%   See also SIN, TAN, ACOS, TPOLY.

  % One compiled call: [] where the series is left to the code below
  % (a coefficient or result beyond doubles, NaN, a pole or branch point,
  % a constant part where the real function turns complex).
  c = tpolymul(F.c, F.n, F.d, 'cos');
  if ~isempty(c)
    F.c = c;
    return
  end
  a = F.c(:, 1);
  D = F.d;
  s = sin(a);
  c = cos(a);
  cyc = [c, -s, -c, s];
  F = series(F, cyc(:, mod(0:D, 4) + 1) ./ cumprod([1, 1:D]), 'cos');
end

%!test
%! % cos(x) = 1 - x^2/2 + x^4/24 - x^6/720
%! x = tpoly (1, 6);
%! assert (coeffs (cos (x)), [1 0 -1/2 0 1/24 0 -1/720], 1e-16);
%!test
%! % cos(pi/3 + x): cos(pi/3) - sin(pi/3) x - cos(pi/3) x^2/2
%! x = tpoly (1, 2);
%! assert (coeffs (cos (pi / 3 + x)), [1/2, -sqrt(3)/2, -1/4], 1e-15);
