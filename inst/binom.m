%BINOM  Binomial coefficient, also for negative n.
%   c = binom(n, k) returns n over k, n(n-1)...(n-k+1)/k!, for integers n
%   and k (both truncated toward zero). k < 0 gives 0; for 0 <= n < k the
%   result is 0; for negative n it is the generalized coefficient.
%
%   Arguments
%     n, k  real scalars.
%
%   Output
%     c  1-by-1 double; -2147483648 when the value does not fit in 32
%        signed bits.
%
%   The arguments are always checked.
%
%   Examples
%     binom(5, 2)     % ans = 10
%     binom(-2, 3)    % (-2)(-3)(-4)/6: ans = -4
%     binom(5, 7)     % ans = 0
%
%   See also NTRM, NTRMSUM.
function varargout = binom(varargin)
  error('polytrunc:binom:notcompiled', ['binom: the compiled plug-in (binom.%s) is not on the path. ', ...
        'Build it with CMake (build/mex) or build_mex.m and add its folder to the path.'], mexext());
end

%!assert (binom (5, 2), 10)
%!assert (binom (10, 4), 210)
%!assert (binom (-2, 3), -4)
%!assert (binom (5, 7), 0)
%!assert (binom (5, -1), 0)
%!assert (binom (2.7, 1), 2)
%!assert (binom (40, 20), -2147483648)
%!error <binom requires 2 inputs> binom (5)
%!error <Arguments of binom must be real> binom (5i, 2)
%!error <n must be a scalar> binom ([1 2], 1)
