function varargout = sign(varargin)
%SIGN  Sign: no meaning for a Taylor map (truncated series); use sign(constant(F)).
%   sign(F) with a tpoly F is an error with the identifier
%   polytrunc:sign:undefined: the sign of a series is not a series. Instead,
%   use sign(constant(F)) or sign(evaluate(F, X)). It applies to
%   matrix-shaped values alike.
%
%   Example
%     x = tpoly(1, 3);
%     sign(constant(-2 + x))     % -1
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('sign', ...
            ['the sign of a series is not a series'], ...
            ['use sign(constant(F)) or sign(evaluate(F, X))']);
end

%!error id=polytrunc:sign:undefined sign (tpoly (1, 2))
