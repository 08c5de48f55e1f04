%SUBST  Composition of polynomial maps, truncated to a range of degrees.
%   [h, nh] = subst(f, nf, df, g, ng, dg, d) substitutes the components of
%   the map g for the variables of the map f and returns the degrees
%   d0..d1 of f(g(x)), and on request the size matrix of the result.
%
%   Arguments
%     f   coefficient matrix of the outer map: one row per component and
%         ntrmsum(nf(:,end), df) columns over the variables y of f.
%         Real or complex.
%     nf  size matrix of f, M-by-N with N >= 2, row i for sub-vector i:
%           nf(:,1:N-1)  the shape of the output: f has prod(sum(nf(:,1:N-1), 1))
%                        components (N = 2: sum(nf(:,1)) components)
%           nf(i,N)      variables of f in sub-vector i (0: none)
%     df  degree range of f: [d] or [d0 d1], 0 <= d0 <= d1 <= 50.
%     g   coefficient matrix of the inner map: sum(ng(:,1)) rows and
%         ntrmsum(ng(:,2), dg) columns over the variables x of g. When f is
%         real, g is read as real.
%     ng  size matrix of g, M-by-2:
%           ng(i,1)  components of g in sub-vector i; they replace the
%                    variables of f in sub-vector i, one for one, in order
%           ng(i,2)  variables of g in sub-vector i: the variables of the
%                    result
%         Where nf(i,N) and ng(i,1) are both non-zero they must be equal.
%         Variables of f for which g has no components (ng(i,1) = 0) are
%         set to 0; components of g with no variables of f to replace
%         (nf(i,N) = 0) are not used.
%     dg  degree range of g.
%     d   degree range of the result.
%
%   Outputs
%     h   one row per component of f and ntrmsum(ng(:,2), d) columns over
%         the variables of g; complex when f is complex.
%     nh  size matrix of h: nf with its last column replaced by ng(:,2).
%
%   Reduced order
%     Columns of every coefficient matrix run over the monomials of its
%     degree range in the reduced order of its sub-vectors (help pows).
%
%   Examples
%     % f = y1*y2 (columns y1^2, y1*y2, y2^2), g = (x1 + x2, x1 - x2):
%     [h, nh] = subst([0 1 0], [1 2], 2, [1 1; 1 -1], [2 2], 1, 2)
%     % f(g(x)) = x1^2 - x2^2: h = [1 0 -1], nh = [1 2]
%     % Evaluation: with g constant (no variables), d = 0 gives f(g):
%     subst([1 0 0 0 1 0], [1 2], [0 2], [2; 3], [2 0], 0, 0)   % 1 + 2*3: ans = 7
%     % Pairing: nf = [2 3; 1 0; 1 2], ng = [3 1; 4 2; 0 2]. f has 4
%     % components in 3 + 2 variables, g 7 components in 1 + 2 + 2
%     % variables; f's first three variables are replaced by g's first
%     % three components, its last two are set to 0, g's components 4..7
%     % are not used, and nh = [2 1; 1 2; 1 2].
%
%   See also POWS, LIEDV, POLPROD.
function varargout = subst(varargin)
  error('polytrunc:subst:notcompiled', ['subst: the compiled plug-in (subst.%s) is not on the path. ', ...
        'Build it with CMake (build/mex) or build_mex.m and add its folder to the path.'], mexext());
end

%!test
%! [h, nh] = subst ([0 1 0], [1 2], 2, [1 1; 1 -1], [2 2], 1, 2);
%! assert (h, [1 0 -1]);
%! assert (nh, [1 2]);
%!assert (subst ([1 0 0 0 1 0], [1 2], [0 2], [2; 3], [2 0], 0, 0), 7)
%!test
%! % Linear f and g: the product of their coefficient matrices, with f's
%! % last two variables set to 0 and g's rows 4..7 unused.
%! f = reshape (1:20, 4, 5); g = reshape (1:35, 7, 5);
%! [h, nh] = subst (f, [2 3; 1 0; 1 2], 1, g, [3 1; 4 2; 0 2], 1, 1);
%! assert (h, f(:, 1:3) * g(1:3, :));
%! assert (nh, [2 1; 1 2; 1 2]);
%!test
%! % (1 + i*y)^2 at y = (1 + i) x^2, degrees 0..4:
%! % 1 + (2i - 2) x^2 - 2i x^4
%! h = subst ([1 2i -1], [1 1], [0 2], [0 0 1+1i], [1 1], [0 2], [0 4]);
%! assert (h, [1, 0, -2+2i, 0, -2i], 1e-15);
%!error <ng must have exactly 2 columns> subst (1, [1 1], 1, 1, [1 1 1], 1, 1)
%!error <corresponding elements of first column> subst (ones (1, 3), [1 3], 1, ones (2, 1), [2 0], 0, 0)
