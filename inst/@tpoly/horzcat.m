function F = horzcat(F, G, varargin)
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

  % Two rows, tpoly rows of one order and the same sub-vectors (one
  % comparison of the fields k, see shape_key) or a tpoly row and numbers:
  % in the row-by-row layout of the coefficients, the rows of [F, G] are
  % those of F followed by those of G. A tpoly and a wrong operand end in
  % constant_rows's error, the first the general path raises for them.
  if nargin == 2
    if isa(F, 'tpoly')
      fs = F.sz;
      if isa(G, 'tpoly')
        gs = G.sz;
        if F.k == G.k && fs(1) == 1 && gs(1) == 1
          F.c = [F.c; G.c];
          F.sz = [1, fs(2) + gs(2)];
          return
        end
      else
        [c, vs] = constant_rows(G, size(F.c, 2), 'horzcat');
        if fs(1) == 1 && vs(1) == 1
          F.c = [F.c; c];
          F.sz = [1, fs(2) + vs(2)];
          return
        end
      end
    elseif isa(G, 'tpoly')
      gs = G.sz;
      [c, vs] = constant_rows(F, size(G.c, 2), 'horzcat');
      if vs(1) == 1 && gs(1) == 1
        G.c = [c; G.c];
        G.sz = [1, vs(2) + gs(2)];
        F = G;
        return
      end
    end
  end
  if nargin == 1
    F = catenate(2, {F}, 'horzcat');
  else
    F = catenate(2, [{F, G}, varargin], 'horzcat');
  end
end

%!test
%! x = tpoly (2, 2);
%! F = [x(2), 3, x(1) .* x(2)];
%! assert (size (F), [1 3]);
%! assert (coeffs (F), [0 0 1 0 0 0; 3 0 0 0 0 0; 0 0 0 0 1 0]);
%! assert (order ([x, tpoly(zeros (2, 3), 2, 1)]), 1);
%!error <same number of rows> horzcat (tpoly (2, 1), tpoly (zeros (3, 3), 2, 1))
%!error <different sub-vectors> horzcat (tpoly (2, 1), tpoly ([1; 1], 1))
