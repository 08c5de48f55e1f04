function varargout = or(varargin)
%OR  Logical or, F | G: no meaning for a Taylor map (truncated series); test F == G or constant(F) ~= 0.
%   F | G with a tpoly operand is an error with the identifier
%   polytrunc:or:undefined: a tpoly is a truncated series, which has no
%   truth value. Instead, compare series with F == G, F ~= G or
%   isequal(F, G), or test numbers such as constant(F) ~= 0. It applies to
%   matrix-shaped values alike.
%
%   Example
%     x = tpoly(2, 3);
%     any(constant(x) ~= 0)      % false: x is 0 at 0
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('or', ...
            ['a tpoly is a truncated series, which has no truth value'], ...
            ['compare series with F == G, F ~= G or isequal(F, G), or test numbers such as ', ...
             'constant(F) ~= 0']);
end

%!error id=polytrunc:or:undefined tpoly (1, 2) | true
