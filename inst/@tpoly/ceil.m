function varargout = ceil(varargin)
%CEIL  Rounding up: no meaning for a Taylor map (truncated series); use ceil(constant(F)).
%   ceil(F) with a tpoly F is an error with the identifier
%   polytrunc:ceil:undefined: rounding a series to integers gives no series.
%   Instead, round numbers: ceil(constant(F)) or ceil(evaluate(F, X));
%   chop(F, tol) drops tiny coefficients. It applies to matrix-shaped values
%   alike.
%
%   Example
%     x = tpoly(1, 3);
%     ceil(constant(2.5 + x))
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('ceil', ...
            ['rounding a series to integers gives no series'], ...
            ['round numbers instead: ceil(constant(F)) or ceil(evaluate(F, X)); chop(F, tol) ', ...
             'drops tiny coefficients']);
end

%!error id=polytrunc:ceil:undefined ceil (tpoly (1, 2))
