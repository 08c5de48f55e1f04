function varargout = single(varargin)
%SINGLE  Conversion to single: no meaning for a Taylor map (truncated series); use single(constant(F)).
%   single(F) with a tpoly F is an error with the identifier
%   polytrunc:single:undefined: a tpoly is a truncated series, not an array
%   of numbers. Instead, use single(constant(F)), single(coeffs(F)) or
%   single(evaluate(F, X)). It applies to matrix-shaped values alike.
%
%   Example
%     x = tpoly(1, 3);
%     single(constant(2 + x))    % 2 as a single
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('single', ...
            ['a tpoly is a truncated series, not an array of numbers'], ...
            ['use single(constant(F)), single(coeffs(F)) or single(evaluate(F, X))']);
end

%!error id=polytrunc:single:undefined single (tpoly (1, 2))
