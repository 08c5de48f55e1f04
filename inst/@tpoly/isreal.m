function t = isreal(F)
%ISREAL  True for a tpoly (Taylor map) with real coefficients.
%   isreal(F) is true when F's coefficients are stored as real numbers; a
%   result with a complex operand stays complex (see real).
%   One answer for the whole array F, whatever its shape.
%
%   Example
%     x = tpoly(1, 2);
%     isreal(1i * x)             % false
%     isreal(real(1i * x))       % true
%
%   See also REAL, IMAG, TPOLY.
  t = isreal(F.c);
end

%!test
%! x = tpoly (2, 2);
%! assert (isreal (x));
%! assert (! isreal (x + 1i));
%! assert (! isreal (x .* (1 + 0.5i * x)));
