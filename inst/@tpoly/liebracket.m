function Z = liebracket(X, Y, varargin)
%LIEBRACKET  Lie bracket of two vector fields given as Taylor maps.
%   Z = liebracket(X, Y) is the vector field with components
%   Z_i = sum over j of X_j dY_i/dx_j - Y_j dX_i/dx_j, that is
%   lie(Y, X) - lie(X, Y), so that for every map h
%     lie(lie(h, Y), X) - lie(lie(h, X), Y) = lie(h, Z).
%   X and Y have one component per variable and the same sub-vectors; Z is
%   a column, truncated at the smaller order. The components of a
%   matrix-shaped field are taken in MATLAB's linear index order (X(:)).
%   Where X and Y have no constant part the identity holds at every order
%   kept; a constant part lowers degrees, so then terms dropped above the
%   order reach the top degrees of the two sides differently.
%
%   Errors: polytrunc:liebracket:nottpoly, polytrunc:liebracket:subvectors,
%   polytrunc:liebracket:components.
%
%   Example
%     x = tpoly(2, 2);
%     X = [x(1); 0*x(1)];              % x1 d/dx1
%     Y = [0*x(1); x(1)^2];            % x1^2 d/dx2
%     char(liebracket(X, Y))           % 2*x1^2 d/dx2: the lines '0', '2*x1^2'
%
%   See also LIE, FLOW.
  if nargin > 2
    arity('liebracket', nargin, 0, 2, 'liebracket(X, Y), two vector fields');
  end
  if nargin < 2
    error('polytrunc:liebracket:nargin', 'liebracket: call liebracket(X, Y), two vector fields.');
  end
  if ~isa(X, 'tpoly') || ~isa(Y, 'tpoly') || numel(X.n) ~= numel(Y.n) || any(X.n ~= Y.n) || ...
     size(X.c, 1) ~= sum(X.n) || size(Y.c, 1) ~= sum(X.n)
    check_field('liebracket', X, X, 'X');
    check_field('liebracket', X, Y, 'Y');
  end
  X = ascolumn(X);
  Y = ascolumn(Y);
  A = lie(Y, X);
  B = lie(X, Y);
  Z = A;
  Z.c = A.c - B.c;
end

function F = ascolumn(F)
% F(:): a column of the entries, column by column.
  F.c = column_major(F);
  F.sz = [size(F.c, 1) 1];
end

%!test
%! % The bracket identity on a map h, for fields without constant parts,
%! % over (x1 x2 | x3), order 4.
%! rand ('seed', 3);
%! nc = ntrmsum (3, 0, 4);
%! X = tpoly ([zeros(3, 1), rand(3, nc - 1) - 0.5], [2; 1], 4);
%! Y = tpoly ([zeros(3, 1), rand(3, nc - 1) - 0.5], [2; 1], 4);
%! h = tpoly (rand (2, nc) - 0.5, [2; 1], 4);
%! left = coeffs (lie (lie (h, Y), X)) - coeffs (lie (lie (h, X), Y));
%! assert (left, coeffs (lie (h, liebracket (X, Y))), 1e-12);
%!test
%! % [x1 d/dx1, x1^2 d/dx2]: X_1 dY_2/dx1 = 2 x1^2, while Y does not move
%! % the x1 of X: 2 x1^2 d/dx2.
%! X = tpoly ([0 1 0 0 0 0; 0 0 0 0 0 0], 2, 2);
%! Y = tpoly ([0 0 0 0 0 0; 0 0 0 1 0 0], 2, 2);
%! assert (coeffs (liebracket (X, Y)), [0 0 0 0 0 0; 0 0 0 2 0 0]);
