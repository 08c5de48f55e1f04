function E = ne(F, G, varargin)
%NE  Inequality of tpoly values (Taylor maps), entry by entry: F ~= G.
%   E = (F ~= G) is ~(F == G): a logical array of the size of F, true where
%   some coefficient of the entry of F differs from that of G, compared to
%   the smaller of the two orders; numbers are constants, and a single
%   entry is compared with every entry of the other operand.
%
%   Example
%     x = tpoly(2, 3);
%     x ~= [x(1); 0]               % [false; true]
%
%   See also EQ, ISEQUAL, TPOLY.
  arity('ne', nargin, 2, 2, 'F ~= G');
  E = ~eq(F, G);
end

%!test
%! x = tpoly (2, 2);
%! assert (x ~= [x(1); 0], [false; true]);
%! assert ((x(1) + 1e-300) ~= x(1), true);
