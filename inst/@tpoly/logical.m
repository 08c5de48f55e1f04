function varargout = logical(varargin)
%LOGICAL  Conversion to logical: no meaning for a Taylor map (truncated series); test F == G or constant(F) ~= 0.
%   logical(F) with a tpoly F is an error with the identifier
%   polytrunc:logical:undefined: a tpoly is a truncated series, which has no
%   truth value. Instead, compare series with F == G, F ~= G or
%   isequal(F, G), or test numbers such as constant(F) ~= 0. It applies to
%   matrix-shaped values alike.
%
%   Example
%     x = tpoly(1, 3);
%     constant(x) ~= 0           % false
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('logical', ...
            ['a tpoly is a truncated series, which has no truth value'], ...
            ['compare series with F == G, F ~= G or isequal(F, G), or test numbers such as ', ...
             'constant(F) ~= 0']);
end

%!error id=polytrunc:logical:undefined logical (tpoly (1, 2))
