function varargout = rem(varargin)
%REM  Remainder: no meaning for a Taylor map (truncated series); use rem(constant(F), m).
%   rem(F, m) with a tpoly operand is an error with the identifier
%   polytrunc:rem:undefined: the remainder jumps where F crosses a multiple
%   of m, so it is not a series. Instead, use rem(constant(F), m) or
%   rem(evaluate(F, X), m). It applies to matrix-shaped values alike.
%
%   Example
%     x = tpoly(1, 3);
%     rem(constant(7 + x), 3)    % 1
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('rem', ...
            ['the remainder jumps where F crosses a multiple of m, so it is not a series'], ...
            ['use rem(constant(F), m) or rem(evaluate(F, X), m)']);
end

%!error id=polytrunc:rem:undefined rem (tpoly (1, 2), 1)
