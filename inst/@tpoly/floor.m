function varargout = floor(varargin)
%FLOOR  Rounding down: no meaning for a Taylor map (truncated series); use floor(constant(F)).
%   floor(F) with a tpoly F is an error with the identifier
%   polytrunc:floor:undefined: rounding a series to integers gives no
%   series. Instead, round numbers: floor(constant(F)) or
%   floor(evaluate(F, X)); chop(F, tol) drops tiny coefficients. It applies
%   to matrix-shaped values alike.
%
%   Example
%     x = tpoly(1, 3);
%     floor(constant(2.5 + x))
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('floor', ...
            ['rounding a series to integers gives no series'], ...
            ['round numbers instead: floor(constant(F)) or floor(evaluate(F, X)); chop(F, ', ...
             'tol) drops tiny coefficients']);
end

%!error id=polytrunc:floor:undefined floor (tpoly (1, 2))
