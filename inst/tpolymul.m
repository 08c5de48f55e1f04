%TPOLYMUL  Products of truncated polynomials, row by row.
%   h = tpolymul(f, g, n, D) returns the products of the polynomials in the
%   rows of f and g, each truncated to the degrees 0..D: h(k,:) is the
%   product of f(k,:) and g(k,:) without its terms above degree D. The
%   columns of f, g and h are the monomials of degrees 0..D in the reduced
%   order of the sub-vectors whose lengths n lists (see help pows).
%
%   Arguments
%     f, g  coefficient matrices with ntrmsum(sum(n), [0 D]) columns, real or
%           complex. Either both have K rows, or one has 1 row and then
%           multiplies every row of the other.
%     n     column vector of sub-vector lengths (at most 50 entries, whole
%           numbers >= 0, adding up to at most 100 variables); a length 0
%           holds no variable. n = m means one sub-vector of m variables.
%     D     the order: a whole number from 0 to 50.
%
%   Output
%     h     K-by-ntrmsum(sum(n), [0 D]) matrix, complex when f or g is.
%
%   h = tpolymul(f, n, D, name) applies the elementary function name ('exp',
%   'log', 'sqrt', 'sin', 'cos', 'tan', 'sinh', 'cosh', 'tanh', 'asin',
%   'acos' or 'atan') to each row: with f(k,:) = a + R (a its constant
%   part), h(k,:) is the Taylor series of the function about a applied to
%   R, truncated at D, real or complex as f is. h is [] (0-by-0) where a
%   Taylor coefficient or a coefficient of h is not finite (overflow, NaN,
%   a pole or branch point such as log at 0 or asin at 1), where a real
%   constant part lies outside the function's real domain (log(-1)), and
%   for a complex constant part on a branch cut; the tpoly methods then
%   form the result themselves, as exp(1000 + x) with infinite
%   coefficients or log(-1 + x) with complex ones.
%
%   This is the product engine of the tpoly class. It keeps the tables of
%   product positions it forms, up to 64 MB in all, for later calls with
%   the same n and D; clear tpolymul gives their memory back to the
%   system. Keeping them never changes a result.
%
%   Examples
%     % (1 + x) * (1 - x) over degrees 0..2 in one variable: 1 - x^2
%     tpolymul([1 1 0], [1 -1 0], 1, 2)        % ans = [1 0 -1]
%     % x1 * x3 with the sub-vectors x1 x2 | x3, D = 2: the column of x1*x3
%     f = [0 1 0 0 0 0 0 0 0 0];               % x1
%     g = [0 0 0 1 0 0 0 0 0 0];               % x3
%     tpolymul(f, g, [2; 1], 2)                % ans = [0 0 0 0 0 0 0 1 0 0]
%     % one factor for several rows: (1 + x) times x and times 2
%     tpolymul([1 1 0], [0 1 0; 2 0 0], 1, 2)  % ans = [0 1 1; 2 2 0]
%     % exp(x) over degrees 0..3: 1 + x + x^2/2 + x^3/6
%     tpolymul([0 1 0 0], 1, 3, 'exp')         % ans = [1 1 0.5 0.1667]
%
%   See also POLPROD, POWS, NTRMSUM.
function varargout = tpolymul(varargin)
  error('polytrunc:tpolymul:notcompiled', ['tpolymul: the compiled plug-in (tpolymul.%s) is not on ', ...
        'the path. Build it with CMake (build/mex) or build_mex.m and add its folder to the path.'], ...
        mexext());
end

%!assert (tpolymul ([1 1 0], [1 -1 0], 1, 2), [1 0 -1])
%!assert (tpolymul ([0 1 0 0 0 0 0 0 0 0], [0 0 0 1 0 0 0 0 0 0], [2; 1], 2),
%!        [0 0 0 0 0 0 0 1 0 0])
%!assert (tpolymul ([1 1 0], [0 1 0; 2 0 0], 1, 2), [0 1 1; 2 2 0])
%!assert (tpolymul ([1 2i 0], [3 -1 0], 1, 2), [3, -1+6i, -2i])
%!assert (tpolymul ([1 1 1], [1 1 1], 1, 2), [1 2 3])
%!assert (tpolymul (3, 1+2i, zeros (0, 1), 0), 3+6i)
%!assert (size (tpolymul (zeros (0, 3), [1 1 0], 1, 2)), [0 3])
%!error <f and g must have the same number of rows> tpolymul (ones (2, 3), ones (3, 3), 1, 2)
%!error <f must have 3 columns, not 2> tpolymul ([1 1], [1 1 0], 1, 2)
%!error <D must be a whole number from 0 to 50> tpolymul ([1 1 0], [1 1 0], 1, 2.5)
%!error <n must be a column vector> tpolymul ([1 1 0], [1 1 0], [1 0], 2)
%!assert (tpolymul ([0 1 0 0], 1, 3, 'exp'), [1 1 1/2 1/6], 1e-16)
%!assert (tpolymul ([0 1 0 0; 0 2 0 0], 1, 3, 'sin'), [0 1 0 -1/6; 0 2 0 -8/6], 1e-15)
%!assert (tpolymul ([0 1 0], 1, 2, 'log'), [])
%!error <name must be one of> tpolymul ([0 1 0], 1, 2, 'sec')
