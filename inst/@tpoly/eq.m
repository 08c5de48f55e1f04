function E = eq(F, G, varargin)
%EQ  Equality of tpoly values (Taylor maps), entry by entry: F == G.
%   E = (F == G) is a logical array of the size of F, true where the entry
%   of F and that of G have all coefficients equal. Numbers and numeric
%   arrays are constant series, and an operand with one entry is compared
%   with every entry of the other, as in F - G. The operands are compared
%   to the smaller of their two orders, as F - G is formed: F == G is true
%   where F - G is the zero series. Operands over different sub-vectors
%   are an error, as in F - G; isequal(F, G) compares any two values
%   without error, order and sub-vectors included.
%
%   Example
%     x = tpoly(2, 3);
%     [x(1); 2] == [x(1); x(2)]     % [true; false]
%     (x(1) - x(1)) == 0           % true
%
%   See also NE, ISEQUAL, CNORM, TPOLY.
  arity('eq', nargin, 2, 2, 'F == G');
  [fc, gc, T] = operands(F, G, 'eq');
  v = all(fc == gc, 2);
  if numel(v) ~= T.sz(1) * T.sz(2)
    v = repmat(v, T.sz(1) * T.sz(2), 1);
  end
  E = reshape(v, T.sz(2), T.sz(1)).';
end

%!test
%! x = tpoly (2, 2);
%! z = 0 * x(1);
%! assert ([x(1), x(2); 1 + z, z] == [x(1), x(1); 1 + z, 1 + z], [true false; true false]);
%! assert (x == x(2), [false; true]);
%! assert (2 == x(1) - x(1) + 2, true);
%! assert (tpoly (2, 3) == tpoly (2, 1), [true; true]);
%!error <different sub-vectors> tpoly ([1; 1], 2) == tpoly (2, 2)
