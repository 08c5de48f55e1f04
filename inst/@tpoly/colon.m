function varargout = colon(varargin)
%COLON  Ranges a:b: no meaning for a Taylor map (truncated series); index with ranges of numbers.
%   a:b with a tpoly operand is an error with the identifier
%   polytrunc:colon:undefined: a range of series, a:b, has no meaning.
%   Instead, build ranges of numbers, and index or combine tpoly values with
%   them. It applies to matrix-shaped values alike.
%
%   Example
%     x = tpoly(3, 3);
%     F = x(1:2);                % a range of indices
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('colon', ...
            ['a range of series, a:b, has no meaning'], ...
            ['build ranges of numbers, and index or combine tpoly values with them']);
end

%!error id=polytrunc:colon:undefined colon (tpoly (1, 2), 3)
