%POWS  All monomials of a vector over a range of degrees.
%   v = pows(x, n, d) returns the values at x of all monomials of the
%   degrees d0..d1 in the entries of x, as one column, in the reduced order
%   of the sub-vectors whose lengths n lists. It has the length and the
%   order of a coefficient row over the same variables and degrees, so
%   that f * pows(x, n, d) evaluates a polynomial map f at x.
%
%   Arguments
%     x  column vector of the m variable values x1..xm, real or complex
%        (m may be 0).
%     n  column vector of sub-vector lengths (at most 50 entries), each
%        >= 0, adding up to m (at most 100). n = m means one sub-vector.
%     d  degree range: [d] for one degree or [d0 d1] for d0..d1, with
%        0 <= d0 <= d1 <= 50.
%
%   Output
%     v  column of ntrmsum(m, d0, d1) values, complex when x is; degree d0
%        first, then d0+1 up to d1. d = 0 gives [1]; d = 1 gives x itself.
%
%   Reduced order
%     The monomials of one degree are ordered sub-vector by sub-vector: the
%     more factors a monomial takes from the first sub-vector, the earlier
%     it stands; among monomials with equally many, their parts in the
%     first sub-vector are compared in lexicographic order (x1*x1 before
%     x1*x2 before x2*x2), and remaining ties are broken by the following
%     sub-vectors in the same way. With one sub-vector this is the plain
%     lexicographic order. Every coefficient matrix of this toolbox uses
%     this order for its columns, with its size matrix giving the lengths.
%     With n = [2; 1] (sub-vectors x1 x2 | x3) degree 2 reads
%     x1^2, x1*x2, x2^2, x1*x3, x2*x3, x3^2.
%
%   Examples
%     pows([2; 3], 2, [0 2])          % 1, x1, x2, x1^2, x1*x2, x2^2:
%                                     % ans = [1; 2; 3; 4; 6; 9]
%     pows([2; 3; 5], [2; 1], [0 2])  % ans = [1; 2; 3; 5; 4; 6; 9; 10; 15; 25]
%     f = [1 0 0 0 1 0];              % f(x) = 1 + x1*x2 over degrees 0..2
%     f * pows([2; 3], 2, [0 2])      % ans = 7
%
%   See also NTRMSUM, POLPROD, SUBST.
function varargout = pows(varargin)
  error('polytrunc:pows:notcompiled', ['pows: the compiled plug-in (pows.%s) is not on the path. ', ...
        'Build it with CMake (build/mex) or build_mex.m and add its folder to the path.'], mexext());
end

%!assert (pows ([2; 3], 2, [0 2]), [1; 2; 3; 4; 6; 9])
%!assert (pows ([2; 3; 5], [2; 1], [0 2]), [1; 2; 3; 5; 4; 6; 9; 10; 15; 25])
%!assert (pows ([2; 3; 5], [2; 1], [2 3]),
%!        [4; 6; 9; 10; 15; 25; 8; 12; 18; 27; 20; 30; 45; 50; 75; 125])
%!assert (pows ([2+i; 3-i], 2, [0 2]), [1; 2+i; 3-i; 3+4i; 7+i; 8-6i])
%!assert (pows ([2; 3; 5], [2; 1], 1), [2; 3; 5])
%!assert (pows (zeros (0, 1), zeros (0, 1), [0 2]), 1)
%!error <must have d.1. <= d.2.> pows ([1; 2], 2, [2 1])
%!error <size of x doesn.t match n> pows ([1; 2], 3, 1)
%!error <elements of n must be .= 0> pows ([1; 2], [-1; 3], 1)
%!error <x must be a column vector> pows ([1 2], 2, 1)
