function varargout = min(varargin)
%MIN  Smallest element: no meaning for a Taylor map (truncated series); use min(constant(F)).
%   min(F), min(F, G) with a tpoly operand is an error with the identifier
%   polytrunc:min:undefined: series have no order, and the smaller of two
%   series is not a series. Instead, use min(constant(F)) or
%   min(evaluate(F, X)) for numbers. It applies to matrix-shaped values
%   alike.
%
%   Example
%     x = tpoly(2, 3);
%     min(constant(x + [1; 2]))  % 1
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('min', ...
            ['series have no order, and the smaller of two series is not a series'], ...
            ['use min(constant(F)) or min(evaluate(F, X)) for numbers']);
end

%!error id=polytrunc:min:undefined min (tpoly (2, 2), 1)
