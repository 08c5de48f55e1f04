function varargout = max(varargin)
%MAX  Largest element: no meaning for a Taylor map (truncated series); use max(constant(F)) or cnorm(F).
%   max(F), max(F, G) with a tpoly operand is an error with the identifier
%   polytrunc:max:undefined: series have no order, and the larger of two
%   series is not a series. Instead, use max(constant(F)) or
%   max(evaluate(F, X)) for numbers, cnorm(F) for the largest coefficient.
%   It applies to matrix-shaped values alike.
%
%   Example
%     x = tpoly(2, 3);
%     max(constant(x + [1; 2]))  % 2
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('max', ...
            ['series have no order, and the larger of two series is not a series'], ...
            ['use max(constant(F)) or max(evaluate(F, X)) for numbers, cnorm(F) for the ', ...
             'largest coefficient']);
end

%!error id=polytrunc:max:undefined max (tpoly (2, 2))
