function varargout = fix(varargin)
%FIX  Rounding toward zero: no meaning for a Taylor map (truncated series); use fix(constant(F)).
%   fix(F) with a tpoly F is an error with the identifier
%   polytrunc:fix:undefined: rounding a series to integers gives no series.
%   Instead, round numbers: fix(constant(F)) or fix(evaluate(F, X));
%   chop(F, tol) drops tiny coefficients. It applies to matrix-shaped values
%   alike.
%
%   Example
%     x = tpoly(1, 3);
%     fix(constant(2.5 + x))
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('fix', ...
            ['rounding a series to integers gives no series'], ...
            ['round numbers instead: fix(constant(F)) or fix(evaluate(F, X)); chop(F, tol) ', ...
             'drops tiny coefficients']);
end

%!error id=polytrunc:fix:undefined fix (tpoly (1, 2))
