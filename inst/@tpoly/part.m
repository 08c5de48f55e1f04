function F = part(F, k, varargin)
%PART  Homogeneous part of a tpoly (Taylor map): the terms of one degree or a range of degrees.
%   G = part(F, k) keeps the terms of degree k of every entry of F and sets
%   all others to zero; part(F, [k1 k2]) keeps degrees k1..k2. G has the
%   size, order and sub-vectors of F, so that F = part(F, [0 1]) +
%   part(F, [2 order(F)]). The degrees must lie in 0..order(F): terms above
%   the order are not known.
%
%   Example
%     x = tpoly(2, 3);
%     F = 1 + x(1) - 2*x(1)*x(2) + x(2)^3;
%     char(part(F, 2))           % -2*x1*x2
%     char(part(F, [1 2]))       % x1 - 2*x1*x2
%
%   See also NONLINEAR, LINEAR, CONSTANT, TRUNCATE, TPOLY.
  arity('part', nargin, 2, 2, 'part(F, k) or part(F, [k1 k2])');
  if ~isnumeric(k) || ~isreal(k) || ~any(numel(k) == [1 2]) || any(~isfinite(k)) || ...
     any(k ~= fix(k)) || any(k < 0) || any(k > F.d) || k(1) > k(end)
    error('polytrunc:part:degree', ['part: give a degree k or a range [k1 k2], integers with ', ...
          '0 <= k1 <= k2 <= order(F) = %d.'], F.d);
  end
  N = sum(F.n);
  keep = false(1, size(F.c, 2));
  if k(1) == 0
    first = 1;
  else
    first = ntrmsum(N, 0, k(1) - 1) + 1;
  end
  keep(first:ntrmsum(N, 0, k(end))) = true;
  F.c(:, ~keep) = 0;
end

%!test
%! x = tpoly (2, 3);
%! F = [1 + x(1) - 2 * x(1) .* x(2) + x(2) .^ 3; 3i * x(2) .^ 2];
%! assert (coeffs (part (F, 2)), coeffs ([-2 * x(1) .* x(2); 3i * x(2) .^ 2]));
%! assert (coeffs (part (F, [0 1])), coeffs ([1 + x(1); 0 * x(1)]));
%! assert (coeffs (part (F, [0 1]) + part (F, [2 3])), coeffs (F));
%! assert (coeffs (part (F, 3)), coeffs ([x(2) .^ 3; 0 * x(1)]));
%!error id=polytrunc:part:degree part (tpoly (2, 3), 4)
%!error id=polytrunc:part:degree part (tpoly (2, 3), [2 1])
%!error id=polytrunc:part:degree part (tpoly (2, 3), 1.5)
