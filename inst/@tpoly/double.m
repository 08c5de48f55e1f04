function varargout = double(varargin)
%DOUBLE  Conversion to double: no meaning for a Taylor map (truncated series); use constant, coeffs or evaluate.
%   double(F) with a tpoly F is an error with the identifier
%   polytrunc:double:undefined: a tpoly is a truncated series, not an array
%   of numbers. Instead, use constant(F) for the values at 0, coeffs(F) for
%   the coefficient matrix, evaluate(F, X) for the values at points. It
%   applies to matrix-shaped values alike.
%
%   Example
%     x = tpoly(1, 3);
%     constant(2 + x)            % 2, the value at 0, a double
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('double', ...
            ['a tpoly is a truncated series, not an array of numbers'], ...
            ['use constant(F) for the values at 0, coeffs(F) for the coefficient matrix, ', ...
             'evaluate(F, X) for the values at points']);
end

%!error id=polytrunc:double:undefined double (tpoly (1, 2))
