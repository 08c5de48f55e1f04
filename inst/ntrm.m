%NTRM  Number of monomials of one degree.
%   c = ntrm(n, d) returns the number of monomials of degree exactly d in
%   s variables, s = sum(n): the binomial coefficient (s+d-1 over d). It is
%   the number of columns that degree d takes in a coefficient matrix over
%   s variables.
%
%   Arguments
%     n  vector of counts whose sum is the number of variables, for
%        instance the variable column of a size matrix. Each entry and
%        each partial sum (taken from the last entry to the first) is
%        truncated toward zero.
%     d  scalar degree, truncated toward zero; d < 0 gives 0.
%
%   Output
%     c  1-by-1 double. A count that does not fit in 32 signed bits comes
%        back as -2147483648.
%
%   Argument checks run only when the global variable errorcheckflag is
%   set and non-zero (global errorcheckflag; errorcheckflag = 1). Without
%   it the arguments are read by their values, for speed in loops. A
%   negative number of variables is always an error.
%
%   Examples
%     ntrm(3, 2)        % x1^2 x1*x2 x1*x3 x2^2 x2*x3 x3^2: ans = 6
%     ntrm([2 3], 2)    % 5 variables: ans = 15
%
%   See also NTRMSUM, BINOM.
function varargout = ntrm(varargin)
  error('polytrunc:ntrm:notcompiled', ['ntrm: the compiled plug-in (ntrm.%s) is not on the path. ', ...
        'Build it with CMake (build/mex) or build_mex.m and add its folder to the path.'], mexext());
end

%!assert (ntrm (3, 2), 6)
%!assert (ntrm ([2 3], 2), 15)
%!assert (ntrm (3, 2.9), 6)
%!assert (ntrm (3, 0), 1)
%!assert (ntrm (7, 49), 28989675)
%!assert (ntrm (49, 9), -2147483648)
%!error <Called ntrm.-1,2.> ntrm (-1, 2)
%!test
%! global errorcheckflag
%! saved = errorcheckflag;
%! errorcheckflag = 1;
%! unwind_protect
%!   fail ("ntrm ([1 1; 1 1], 2)", "n must be a vector");
%!   fail ("ntrm (3)", "ntrm requires 2 inputs");
%!   fail ("ntrm (int32 (3), 2)", "Arguments of ntrm must be double");
%! unwind_protect_cleanup
%!   if (isempty (saved))
%!     clear -global errorcheckflag
%!   else
%!     errorcheckflag = saved;
%!   end
%! end_unwind_protect
