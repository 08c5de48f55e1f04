function varargout = round(varargin)
%ROUND  Rounding: no meaning for a Taylor map (truncated series); use round(constant(F)).
%   round(F) with a tpoly F is an error with the identifier
%   polytrunc:round:undefined: rounding a series to integers gives no
%   series. Instead, round numbers: round(constant(F)) or
%   round(evaluate(F, X)); chop(F, tol) drops tiny coefficients. It applies
%   to matrix-shaped values alike.
%
%   Example
%     x = tpoly(1, 3);
%     round(constant(2.5 + x))
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('round', ...
            ['rounding a series to integers gives no series'], ...
            ['round numbers instead: round(constant(F)) or round(evaluate(F, X)); chop(F, ', ...
             'tol) drops tiny coefficients']);
end

%!error id=polytrunc:round:undefined round (tpoly (1, 2))
