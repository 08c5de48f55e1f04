function varargout = all(varargin)
%ALL  True if all elements non-zero: no meaning for a Taylor map (truncated series); test F == G or constant(F) ~= 0.
%   all(F) with a tpoly F is an error with the identifier
%   polytrunc:all:undefined: a tpoly is a truncated series, which has no
%   truth value. Instead, compare series with F == G, F ~= G or
%   isequal(F, G), or test numbers such as constant(F) ~= 0. It applies to
%   matrix-shaped values alike.
%
%   Example
%     x = tpoly(2, 3);
%     any(constant(x) ~= 0)      % false: x is 0 at 0
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('all', ...
            ['a tpoly is a truncated series, which has no truth value'], ...
            ['compare series with F == G, F ~= G or isequal(F, G), or test numbers such as ', ...
             'constant(F) ~= 0']);
end

%!error id=polytrunc:all:undefined all (tpoly (1, 2))
