function X = mldivide(A, B, varargin)
%MLDIVIDE  Solve A X = B for tpoly matrices (Taylor maps): X = A \ B, degree by degree.
%   X = A \ B solves A X = B for X, truncated at the smaller order of the
%   operands, with A square (p-by-p) and B p-by-r; either may be a tpoly
%   and the other a numeric matrix, and X is a p-by-r tpoly. The constant
%   part A0 of A must be invertible: with A = A0 + A1, the terms of degree
%   k of X are A0 \ (B_k - (A1 X)_k), where (A1 X)_k takes only the degrees
%   below k of X (the way mapinv inverts a map). A single-entry A divides
%   every entry of B, as B ./ A. A \ eye(p) is the inverse matrix, inv(A).
%
%   Example
%     x = tpoly(2, 4);
%     A = [2 + x(1), x(2); 0, 1 - x(1)];
%     X = A \ [1; x(2)];
%     cnorm(A * X - [1; x(2)])   % 0 to rounding
%
%   See also MRDIVIDE, INV, DET, MAPINV, MTIMES, TPOLY.
  arity('mldivide', nargin, 2, 2, 'A \ B');
  if numel(A) == 1 && (isa(A, 'tpoly') || isnumeric(A) || islogical(A))
    if ~isa(B, 'tpoly') && ~(isnumeric(B) || islogical(B))
      error('polytrunc:mldivide:operand', ['mldivide: a tpoly divides and is divided only by ', ...
            'tpoly values and numeric matrices, not by a %s.'], class(B));
    end
    X = rdivide(B, A);
    return
  end
  X = left_divide(A, B, 'mldivide');
end

%!test
%! % A X = B to the truncation, A numeric or a tpoly
%! x = tpoly (2, 4);
%! A = [2 + x(1), x(2); x(1) .* x(2), 1 - x(1)];
%! B = [1, x(1); x(2), 3];
%! X = A \ B;
%! assert (size (X), [2 2]);
%! assert (cnorm (A * X - B) < 1e-14);
%! assert (coeffs ([2 1; 0 4] \ [x(1); 4]), coeffs ([x(1) / 2 - 0.5; 1]));
%! assert (coeffs (2 \ x), coeffs (x / 2));
%! assert (size (x([]) \ x([])), [0 0]);
%! assert (size (inv (x([]))), [0 0]);
%!test
%! % a complex right-hand side over a real matrix
%! x = tpoly (1, 3);
%! A = [1 + x, 1 + 0 * x; 0 * x, 1 + 0 * x];
%! X = A \ [1i; x];
%! assert (cnorm (A * X - [1i; x]) < 1e-15);
%!error id=polytrunc:mldivide:singular
%! x = tpoly (1, 2);
%! [1 + x, 1 + 0 * x; 1 + 0 * x, 1 + 0 * x] \ [1; 1];
%!error id=polytrunc:mldivide:shape [1 2] \ tpoly (1, 1)
%!error id=polytrunc:mldivide:shape [1 2; 3 4] \ tpoly (3, 1)
%!error id=polytrunc:mldivide:operand {1} \ tpoly (1, 1)
