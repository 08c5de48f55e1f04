%LIEDV  Derivative of a polynomial map along a polynomial vector field.
%   [h, nh] = liedv(f, nf, df, g, ng, dg, d) returns, for every component
%   f_i of f, the sum over the variables y_v of f that g moves of
%   (df_i/dy_v) * g_v, keeping the degrees d0..d1: the Lie derivative of f
%   along g. Applied to the identity map it gives g itself; applied k times
%   it gives the terms of the Lie series of the flow of g,
%   phi_T(x) = sum_k T^k/k! L_g^k(x) (see examples/lorenz_taylor_map.m,
%   and flow for the same with Taylor maps as values, tpoly).
%
%   Arguments
%     f   coefficient matrix of f: one row per component and
%         ntrmsum(nf(:,end), df) columns over the variables of f.
%         Real or complex.
%     nf  size matrix of f, M-by-N with N >= 2, row i for sub-vector i:
%           nf(:,1:N-1)  the shape of the output: f has prod(sum(nf(:,1:N-1), 1))
%                        components (N = 2: sum(nf(:,1)) components)
%           nf(i,N)      variables of f in sub-vector i (0: none)
%     df  degree range of f: [d] or [d0 d1], 0 <= d0 <= d1 <= 50.
%     g   coefficient matrix of the vector field: one row per component,
%         ntrmsum(ng(:,2), dg) columns over the variables of g. When f is
%         real, g is read as real.
%     ng  size matrix of g, M-by-2:
%           ng(i,1)  components of g in sub-vector i: the directions for
%                    the variables of f in sub-vector i, one for one
%           ng(i,2)  variables of g in sub-vector i
%         In every row the non-zero ones among nf(i,N), ng(i,1) and
%         ng(i,2) must be equal.
%     dg  degree range of g.
%     d   degree range of the result.
%
%   Outputs
%     h   one row per component of f and ntrmsum(nh(:,end), d) columns over
%         the variables of every sub-vector where f or g has variables or
%         g has components; complex when f is complex.
%     nh  size matrix of h: nf with its last column replaced by
%         max(nf(i,N), ng(i,1), ng(i,2)).
%
%   Reduced order
%     Columns of every coefficient matrix run over the monomials of its
%     degree range in the reduced order of its sub-vectors (help pows).
%
%   Examples
%     % f = x1*x2 (columns x1^2, x1*x2, x2^2) along the rotation field
%     % g = (x2, -x1) (columns x1, x2): x2*x2 - x1*x1.
%     [h, nh] = liedv([0 1 0], [1 2], 2, [0 1; -1 0], [2 2], 1, 2)
%     % h = [-1 0 1], nh = [1 2]
%     % Along g, the identity map x -> x gives g:
%     liedv(eye(2), [2 2], 1, [0 1; -1 0], [2 2], 1, 1)   % ans = [0 1; -1 0]
%
%   See also GRADMAT, SUBST, POLPROD.
function varargout = liedv(varargin)
  error('polytrunc:liedv:notcompiled', ['liedv: the compiled plug-in (liedv.%s) is not on the path. ', ...
        'Build it with CMake (build/mex) or build_mex.m and add its folder to the path.'], mexext());
end

%!test
%! [h, nh] = liedv ([0 1 0], [1 2], 2, [0 1; -1 0], [2 2], 1, 2);
%! assert (h, [-1 0 1]);
%! assert (nh, [1 2]);
%!assert (liedv (eye (2), [2 2], 1, [0 1; -1 0], [2 2], 1, 1), [0 1; -1 0])
%!test
%! % A constant field c: the derivative of a linear map A is A*c.
%! A = [1 2 3; 4 5 6]; c = [1; -1; 2];
%! assert (liedv (A, [2 3], 1, c, [3 0], 0, 0), A * c);
%!test
%! % f in sub-vector 1 (3 variables); g has 2 more components in sub-vector 2
%! % (unused) and 2 more variables in sub-vector 3. The result lives on
%! % 3 + 2 + 2 variables and does not depend on those of sub-vector 2.
%! f = reshape (1:12, 4, 3); g = reshape (1:25, 5, 5);
%! [h, nh] = liedv (f, [2 3; 1 0; 1 0], 1, g, [3 3; 2 0; 0 2], 1, 1);
%! assert (nh, [2 3; 1 2; 1 2]);
%! assert (h(:, [1:3 6 7]), f * g(1:3, :));
%! assert (h(:, 4:5), zeros (4, 2));
%!error <corresponding elements in> liedv (1, [1 2], 1, 1, [3 2], 1, 1)
%!error <ng must have exactly 2 columns> liedv (1, [1 1], 1, 1, [1 1 1], 1, 1)
