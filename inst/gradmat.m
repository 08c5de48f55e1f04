%GRADMAT  Jacobian of a polynomial map, truncated to a range of degrees.
%   [J, nJ] = gradmat(f, nf, df, nj, d) returns the partial derivatives of
%   every component of f with respect to the chosen variables, keeping the
%   degrees d0..d1, and on request the size matrix of the result.
%
%   Arguments
%     f   coefficient matrix of the map: one row per component and
%         ntrmsum(nf(:,end), df) columns over the variables of f.
%         Real or complex.
%     nf  size matrix of f, M-by-N with N >= 2, row i for sub-vector i:
%           nf(:,1:N-1)  the shape of the output: f has prod(sum(nf(:,1:N-1), 1))
%                        components (N = 2: sum(nf(:,1)) components)
%           nf(i,N)      variables of f in sub-vector i (0: none)
%     df  degree range of f: [d] or [d0 d1], 0 <= d0 <= d1 <= 50.
%     nj  column vector, one entry per row of nf: how many variables of
%         sub-vector i to differentiate by (0: none). Where nf(i,N) is
%         non-zero too, nj(i) must equal it. A sub-vector on which f does
%         not depend may be chosen; the derivatives there are zero.
%     d   degree range of the result.
%
%   Outputs
%     J   rows*nnj rows, rows the number of components of f and
%         nnj = sum(nj) the number of chosen variables, and ntrmsum(L, d)
%         columns, L the number of variables of f and of the chosen
%         sub-vectors together. Row r*nnj + c + 1 holds the derivative of
%         component r+1 with respect to chosen variable c+1: the
%         rows-by-nnj Jacobian matrix row by row, the matrix layout of
%         polprod. Complex when f is complex.
%     nJ  size matrix of J with N+1 columns: the output columns of nf, the
%         non-zero entries of nj below them in column N, and in the last
%         column max(nf(i,N), nj(i)). For N = 2 it is a size matrix of the
%         form polprod takes (rows, columns, variables).
%
%   Reduced order
%     Columns of every coefficient matrix run over the monomials of its
%     degree range in the reduced order of its sub-vectors (help pows).
%
%   Example
%     % f = (x1*x2, x1^2), degree 2 (columns x1^2, x1*x2, x2^2); the
%     % Jacobian [x2 x1; 2*x1 0] in degree 1 (columns x1, x2):
%     [J, nJ] = gradmat([0 1 0; 1 0 0], [2 2], 2, 2, 1)
%     % J = [0 1; 1 0; 2 0; 0 0], nJ = [2 0 2; 0 2 0]
%     % A 2-component map in 3 variables over degrees 0..2 (f 2-by-10)
%     % gives J 6-by-4 for d = [0 1] and nJ = [2 0 3; 0 3 0].
%
%   See also LIEDV, POLPROD.
function varargout = gradmat(varargin)
  error('polytrunc:gradmat:notcompiled', ['gradmat: the compiled plug-in (gradmat.%s) is not on the path. ', ...
        'Build it with CMake (build/mex) or build_mex.m and add its folder to the path.'], mexext());
end

%!test
%! [J, nJ] = gradmat ([0 1 0; 1 0 0], [2 2], 2, 2, 1);
%! assert (J, [0 1; 1 0; 2 0; 0 0]);
%! assert (nJ, [2 0 2; 0 2 0]);
%!test
%! [J, nJ] = gradmat (ones (2, 10), [2 3], [0 2], 3, [0 1]);
%! assert (size (J), [6 4]);
%! assert (nJ, [2 0 3; 0 3 0]);
%!test
%! % f = x1*x3 + 5*x3^2 in (x1 x2 | x3), differentiated by x3 only:
%! % derivative x1 + 10*x3 over degree 1 (columns x1, x2, x3)
%! [J, nJ] = gradmat ([0 0 0 1 0 5], [1 2; 0 1], 2, [0; 1], 1);
%! assert (J, [1 0 10]);
%! assert (nJ, [1 0 2; 0 1 1]);
%!assert (gradmat ([0 1i 0], [1 2], 2, 2, 1), [0 1i; 1i 0])
%!error <nj must be a column vector> gradmat (1, [1 1], 1, [1 1], 0)
%!error <corresponding elements of nj> gradmat (ones (1, 3), [1 3], 1, 2, 0)
