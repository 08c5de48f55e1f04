%POLPROD  Product of polynomial matrices, truncated to a range of degrees.
%   [h, nh] = polprod(f, nf, df, g, ng, dg, d) multiplies the p-by-q
%   polynomial matrix f by the q-by-r polynomial matrix g and returns the
%   degrees d0..d1 of the p-by-r product h; terms of other degrees are
%   never formed. f and g may depend on different sub-vectors of one
%   common list of variables.
%
%   Arguments
%     f   coefficient matrix of f: p*q rows, the entries of the p-by-q
%         matrix row by row (row k+1 holds entry (floor(k/q)+1, mod(k,q)+1)),
%         and ntrmsum(nf(:,3), df) columns over the variables of f.
%         Real or complex.
%     nf  size matrix of f, M-by-3, row i for sub-vector i of the common
%         variable list:
%           nf(i,1)  rows of the matrix f counted in row i; p = sum(nf(:,1))
%           nf(i,2)  columns of f counted in row i;         q = sum(nf(:,2))
%           nf(i,3)  variables of sub-vector i that f depends on (0: none)
%         Only the column sums of nf(:,1:2) matter, not how they are split.
%     df  degree range of f: [d] or [d0 d1], 0 <= d0 <= d1 <= 50.
%     g   coefficient matrix of g: q*r rows (the q-by-r matrix row by row),
%         ntrmsum(variables of g, dg) columns. When f is real, g is read as
%         real.
%     ng  size matrix of g with the same number of rows as nf, either
%         M-by-3: ng(i,1) rows, ng(i,2) columns (r = sum(ng(:,2))),
%                 ng(i,3) variables of sub-vector i that g depends on; or
%         M-by-2: ng(i,1) rows, ng(i,2) variables; g is a column (r = 1).
%         sum(ng(:,1)) must equal q. Where f and g both depend on
%         sub-vector i they must have the same number of variables there.
%     dg  degree range of g.
%     d   degree range of the product.
%
%   Outputs
%     h   p*r rows (the p-by-r product row by row) and ntrmsum(nv, d)
%         columns over the nv variables of the common list (the sub-vectors
%         on which f or g depends); complex when f is complex.
%     nh  size matrix of h, as many columns as ng:
%         [nf(:,1), ng(:,2), max(nf(:,3), ng(:,3))] or, for a 2-column ng,
%         [nf(:,1), max(nf(:,3), ng(:,2))].
%
%   Reduced order
%     Columns of every coefficient matrix run over the monomials of its
%     degree range in the reduced order of its sub-vectors (help pows).
%
%   Examples
%     % One variable x: f = [x, 2x] (1-by-2, degree 1), g = [1 + x; 3]
%     % (2-by-1, degrees 0..1); f*g = 7x + x^2.
%     [h, nh] = polprod([1; 2], [1 2 1], 1, [1 1; 3 0], [2 1 1], [0 1], [1 2])
%     % h = [7 1], nh = [1 1 1]
%     polprod([1; 2], [1 2 1], 1, [1 1; 3 0], [2 1 1], [0 1], 2)   % ans = 1
%     % x (variable of sub-vector 1) times y (sub-vector 2); columns of the
%     % result: x^2, x*y, y^2.
%     polprod(1, [1 1 1; 0 0 0], 1, 1, [1 1 0; 0 0 1], 1, 2)       % ans = [0 1 0]
%
%   See also POWS, GRADMAT, SUBST.
function varargout = polprod(varargin)
  error('polytrunc:polprod:notcompiled', ['polprod: the compiled plug-in (polprod.%s) is not on the path. ', ...
        'Build it with CMake (build/mex) or build_mex.m and add its folder to the path.'], mexext());
end

%!test
%! [h, nh] = polprod ([1; 2], [1 2 1], 1, [1 1; 3 0], [2 1 1], [0 1], [1 2]);
%! assert (h, [7 1]);
%! assert (nh, [1 1 1]);
%!assert (polprod ([1; 2], [1 2 1], 1, [1 1; 3 0], [2 1 1], [0 1], 1), 7)
%!assert (polprod ([1; 2], [1 2 1], 1, [1 1; 3 0], [2 1 1], [0 1], 2), 1)
%!test
%! [h, nh] = polprod (1, [1 1 1; 0 0 0], 1, 1, [1 1 0; 0 0 1], 1, 2);
%! assert (h, [0 1 0]);
%! assert (nh, [1 1 1; 0 0 1]);
%!test
%! % (1 + 2i x)(3 - i x) = 3 + 5i x + 2 x^2, g with a 2-column size matrix
%! h = polprod ([1 2i], [1 1 1], [0 1], [3 -1i], [1 1], [0 1], [0 2]);
%! assert (h, [3, 5i, 2]);
%!test
%! % constant matrices: the ordinary matrix product
%! A = [1 2; 3 4]; B = [5 6 7; 8 9 10];
%! h = polprod (reshape (A.', [], 1), [2 2 0], 0, reshape (B.', [], 1), [2 3 0], 0, 0);
%! assert (reshape (h, 3, 2).', A * B);
%!error <nf must have 3 columns> polprod (1, [1 1], 1, 1, [1 1 1], 1, 1)
%!error <2nd col of nf and 1st col> polprod (1, [1 1 1], 1, [1; 1], [2 1 1], 1, 2)
%!error <f should be 1 by 1, not 1 by 2> polprod ([1 2], [1 1 1], 1, 1, [1 1 1], 1, 2)
