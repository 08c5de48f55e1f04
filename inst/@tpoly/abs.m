function varargout = abs(varargin)
%ABS  Absolute value: no meaning for a Taylor map (truncated series); use abs(constant(F)) or cnorm(F).
%   abs(F) with a tpoly F is an error with the identifier
%   polytrunc:abs:undefined: |F| is not a power series where F is 0, and a
%   truncated series does not say where that is. Instead, use
%   abs(constant(F)) or abs(evaluate(F, X)) for numbers, cnorm(F) for the
%   size of the coefficients, norm(F) for the Euclidean norm of a vector as
%   a series. It applies to matrix-shaped values alike.
%
%   Example
%     x = tpoly(1, 3);
%     abs(constant(-2 + x))      % 2, the value at 0
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('abs', ...
            ['|F| is not a power series where F is 0, and a truncated series does not say ', ...
             'where that is'], ...
            ['use abs(constant(F)) or abs(evaluate(F, X)) for numbers, cnorm(F) for the size ', ...
             'of the coefficients, norm(F) for the Euclidean norm of a vector as a series']);
end

%!error id=polytrunc:abs:undefined abs (tpoly (1, 2))
