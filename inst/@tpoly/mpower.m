function P = mpower(F, k)
%MPOWER  Matrix power of a tpoly (Taylor map): F ^ k.
%   For a single entry F, F ^ k is F .^ k. For a square array F and an
%   integer k >= 0 it is the matrix product of k copies of F (k = 0 gives
%   the identity matrix).
%   F ^ k has the shape of F.
%
%   Example
%     x = tpoly(2, 2);
%     A = vertcat([1, x(1)], [0, 1]);   % [1 x1; 0 1]
%     char(A ^ 2)                % 1; 0; 2*x1; 1: A^2 = [1 2*x1; 0 1]
%
%   See also POWER, MTIMES, TPOLY.
  fsz = size(F);
  ksz = size(k);
  if fsz(1) * fsz(2) == 1 && ksz(1) * ksz(2) == 1
    P = power(F, k);
    return
  end
  if ~isa(F, 'tpoly') || ~isnumeric(k) || ~isscalar(k) || ~isreal(k) || issparse(k) || ...
     ~(k >= 0 && k < Inf) || k ~= fix(k) || fsz(1) ~= fsz(2)
    error('polytrunc:mpower:exponent', ['mpower: F ^ k needs a square tpoly F and a finite ', ...
          'integer k >= 0, or a single-entry F (then it is F .^ k).']);
  end
  P = F;
  P.c = zeros(size(F.c));
  P.c(1:fsz(1) + 1:end, 1) = 1;
  S = F;
  k = double(k);
  while k > 0
    if mod(k, 2) == 1
      P = mtimes(P, S);
    end
    k = floor(k / 2);
    if k > 0
      S = mtimes(S, S);
    end
  end
end

%!test
%! x = tpoly (2, 3);
%! assert (coeff (x(1) ^ 2 * x(2), [2 1]), 1);
%! M = vertcat ([1, x(1)], [0, 1]);
%! assert (coeffs (M ^ 3), coeffs (vertcat ([1, 3 * x(1)], [0, 1])));
%! assert (coeffs (M ^ 0), coeffs (vertcat ([1, 0 * x(1)], [0, 1])));
%!error <square tpoly F> [tpoly(2, 1); tpoly(2, 1)] ^ 2
%!error <finite integer k> vertcat ([tpoly(1, 1), 1], [0, 1]) ^ Inf
%!error <finite integer k> vertcat ([tpoly(1, 1), 1], [0, 1]) ^ NaN
%!test
%! % an integer-class exponent (whose halving rounds) gives the same power
%! M = vertcat ([1, tpoly(1, 2)], [0, 1]);
%! assert (coeffs (M ^ int8 (3)), coeffs (M * M * M));
