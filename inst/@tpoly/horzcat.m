%HORZCAT  Horizontal joining of tpoly arrays (Taylor maps): [A, B].
%   [A, B, ...] puts tpoly arrays and numeric arrays (constants) with the
%   same number of rows side by side. The tpoly operands must have the same
%   sub-vectors; the result keeps the smallest of their orders.
%
%   Octave 7 reports an error inside brackets only as "tpoly/horzcat
%   method failed"; horzcat(A, B) gives the reason.
%   The entries of the result follow MATLAB's linear index order, column
%   after column, as for numeric arrays.
%
%   Example
%     x = tpoly(2, 2);
%     A = [x, 1 + x];            % 2-by-2
%     char(A(:, 2))              % 1 + x1; 1 + x2
%
%   See also VERTCAT, SUBSASGN, TPOLY.
function F = horzcat(varargin)
  F = catenate(2, varargin, 'horzcat');
end

%!test
%! x = tpoly (2, 2);
%! F = [x(2), 3, x(1) .* x(2)];
%! assert (size (F), [1 3]);
%! assert (coeffs (F), [0 0 1 0 0 0; 3 0 0 0 0 0; 0 0 0 0 1 0]);
%! assert (order ([x, tpoly(zeros (2, 3), 2, 1)]), 1);
%!error <same number of rows> horzcat (tpoly (2, 1), tpoly (zeros (3, 3), 2, 1))
%!error <different sub-vectors> horzcat (tpoly (2, 1), tpoly ([1; 1], 1))
