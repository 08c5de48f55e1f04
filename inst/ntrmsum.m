%NTRMSUM  Number of monomials over a range of degrees.
%   c = ntrmsum(n, d) with d = [d0 d1] (or [d] for one degree), and
%   c = ntrmsum(n, d0, d1), return the number of monomials of all degrees
%   d0..d1 in s = sum(n) variables. It is the number of columns of a
%   coefficient matrix over s variables and the degree range d0..d1, and
%   the length of the column pows(x, n, [d0 d1]).
%
%   Arguments
%     n       vector of counts whose sum is the number of variables, for
%             instance the variable column of a size matrix (entries and
%             partial sums are truncated toward zero).
%     d       degree range, 1-by-1 or 1-by-2; or
%     d0, d1  the lowest and the highest degree as two scalars.
%     d1 < d0 gives 0; a negative d0 below d1 is an error.
%
%   Output
%     c  1-by-1 double; -2147483648 when the count does not fit in 32
%        signed bits.
%
%   Argument checks run only when the global variable errorcheckflag is
%   set and non-zero, as for ntrm.
%
%   Examples
%     ntrmsum(3, [0 2])   % 1 + 3 + 6: ans = 10
%     ntrmsum(3, 2)       % degree 2 only: ans = 6
%     ntrmsum(3, 1, 2)    % ans = 9
%
%   See also NTRM, POWS.
function varargout = ntrmsum(varargin)
  error('polytrunc:ntrmsum:notcompiled', ['ntrmsum: the compiled plug-in (ntrmsum.%s) is not on the path. ', ...
        'Build it with CMake (build/mex) or build_mex.m and add its folder to the path.'], mexext());
end

%!assert (ntrmsum (3, [0 2]), 10)
%!assert (ntrmsum (3, 2), 6)
%!assert (ntrmsum (3, 0, 2), 10)
%!assert (ntrmsum (3, 1, 2), 9)
%!assert (ntrmsum (3, [2 0]), 0)
%!assert (ntrmsum ([1 2], 1, 1), 3)
%!error <Called ntrm.-1,3.> ntrmsum (3, [-1 2])
%!test
%! global errorcheckflag
%! saved = errorcheckflag;
%! errorcheckflag = 1;
%! unwind_protect
%!   fail ("ntrmsum (3, [0 1 2])", "d must be 1x1 or 1x2");
%!   fail ("ntrmsum (3)", "ntrmsum requires 2 or 3 inputs");
%! unwind_protect_cleanup
%!   if (isempty (saved))
%!     clear -global errorcheckflag
%!   else
%!     errorcheckflag = saved;
%!   end
%! end_unwind_protect
