function varargout = mod(varargin)
%MOD  Modulus: no meaning for a Taylor map (truncated series); use mod(constant(F), m).
%   mod(F, m) with a tpoly operand is an error with the identifier
%   polytrunc:mod:undefined: the modulus jumps where F crosses a multiple of
%   m, so it is not a series. Instead, use mod(constant(F), m) or
%   mod(evaluate(F, X), m); for an angle, expand about its value instead. It
%   applies to matrix-shaped values alike.
%
%   Example
%     x = tpoly(1, 3);
%     mod(constant(7 + x), 3)    % 1
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('mod', ...
            ['the modulus jumps where F crosses a multiple of m, so it is not a series'], ...
            ['use mod(constant(F), m) or mod(evaluate(F, X), m); for an angle, expand about ', ...
             'its value instead']);
end

%!error id=polytrunc:mod:undefined mod (tpoly (1, 2), 1)
