function F = chop(F, tol, varargin)
%CHOP  Drop tiny coefficients of a tpoly (Taylor map): rounding noise set to zero.
%   G = chop(F, tol) is F with every coefficient of absolute value <= tol
%   set to zero, in every entry; of a complex coefficient, a real or an
%   imaginary part of absolute value <= tol is set to zero as well, so that
%   1 + 1e-17i becomes 1. A result with no imaginary part left is real.
%   G = chop(F) uses tol = 100*eps*cnorm(F), the rounding level of the
%   largest coefficient. Series whose true coefficients fall below that,
%   such as 1/k! at high degrees, need a tol of their own (tol = 0 keeps
%   every non-zero coefficient).
%
%   Example
%     x = tpoly(2, 3);
%     F = x(1) + 1e-17 * x(2)^2;
%     char(chop(F))              % x1
%     char(F, 1e-12)             % the same, with the tolerance of char
%
%   See also CNORM, CHAR, DISP, TRUNCATE, TPOLY.
  arity('chop', nargin, 1, 2, 'chop(F) or chop(F, tol)');
  if nargin < 2
    tol = 100 * eps * cnorm(F);
  else
    check_tol(tol, 'chop');
  end
  tol = double(tol);
  c = F.c;
  if isreal(c)
    c(abs(c) <= tol) = 0;
  else
    re = real(c);
    im = imag(c);
    re(abs(re) <= tol) = 0;
    im(abs(im) <= tol) = 0;
    if any(im(:))
      c = complex(re, im);
    else
      c = re;
    end
  end
  F.c = c;
end

%!test
%! x = tpoly (2, 3);
%! F = [x(1) + 1e-17 * x(2) .^ 2; 1 + 1e-17i + 2e-12i * x(1)];
%! G = chop (F);
%! assert (coeffs (G), coeffs ([x(1); 1 + 2e-12i * x(1)]));
%! assert (isreal (coeffs (chop (F, 1e-11))));
%! assert (coeffs (chop (F, 0)), coeffs (F));
%! assert (coeffs (chop (F, Inf)), zeros (2, 10));
%!error id=polytrunc:chop:tol chop (tpoly (1, 1), -1)
%!error id=polytrunc:chop:tol chop (tpoly (1, 1), NaN)
