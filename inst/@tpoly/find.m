function varargout = find(varargin)
%FIND  Indices of non-zero elements: no meaning for a Taylor map (truncated series); use find(F ~= 0) or terms(F).
%   find(F) with a tpoly F is an error with the identifier
%   polytrunc:find:undefined: a tpoly is a truncated series, which has no
%   truth value. Instead, find(F ~= 0) gives the entries that are not the
%   zero series, and [E, V] = terms(F) the non-zero terms. It applies to
%   matrix-shaped values alike.
%
%   Example
%     x = tpoly(2, 3);
%     find([x(1); 0 * x(2)] ~= 0)   % 1
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('find', ...
            ['a tpoly is a truncated series, which has no truth value'], ...
            ['find(F ~= 0) gives the entries that are not the zero series, and [E, V] = ', ...
             'terms(F) the non-zero terms']);
end

%!error id=polytrunc:find:undefined find (tpoly (1, 2))
