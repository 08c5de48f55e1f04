function varargout = le(varargin)
%LE  Comparison F <= G: no meaning for a Taylor map (truncated series); compare constant(F) and constant(G).
%   F <= G with a tpoly operand is an error with the identifier
%   polytrunc:le:undefined: truncated series have no order relation, so a
%   comparison of Taylor maps has no meaning. Instead, compare numbers:
%   constant(F) and constant(G), the values at 0, or evaluate(F, X) and
%   evaluate(G, X) at points; cnorm(F - G) <= tol measures closeness. It
%   applies to matrix-shaped values alike.
%
%   Example
%     x = tpoly(1, 3);
%     constant(2 + x) > 1        % true: the values at 0 compare
%
%   See also CONSTANT, EVALUATE, COEFFS, CNORM, TPOLY.
  undefined('le', ...
            ['truncated series have no order relation, so a comparison of Taylor maps has no ', ...
             'meaning'], ...
            ['compare numbers: constant(F) and constant(G), the values at 0, or evaluate(F, ', ...
             'X) and evaluate(G, X) at points; cnorm(F - G) <= tol measures closeness']);
end

%!error id=polytrunc:le:undefined tpoly (1, 2) <= tpoly (1, 2)
