function F = vertcat(F, G, varargin)
%VERTCAT  Vertical joining of tpoly arrays (Taylor maps): [A; B].
%   [A; B; ...] stacks tpoly arrays and numeric arrays (constants) with the
%   same number of columns. The tpoly operands must have the same
%   sub-vectors; the result keeps the smallest of their orders.
%
%   In Octave 7 a bracket expression with rows of tpoly entries and a row
%   of numbers only, such as [x(1), 1; 0, 1], fails inside Octave (it
%   joins the numeric row as a struct); give that row as vertcat's own
%   argument, vertcat([x(1), 1], [0, 1]), or put a tpoly in it. An error
%   inside brackets is reported only as "tpoly/vertcat method failed";
%   vertcat(A, B) gives the reason.
%   The entries of the result follow MATLAB's linear index order, column
%   after column, as for numeric arrays.
%
%   Example
%     x = tpoly(2, 2);
%     B = vertcat(x.', [1, 2]);  % [x1, x2; 1, 2]
%     char(B(:))                 % x1; 1; x2; 2
%
%   See also HORZCAT, SUBSASGN, TPOLY.

  % Two operands with the same number of columns, tpoly arrays of one order
  % and the same sub-vectors (one comparison of the fields k, see shape_key)
  % or a tpoly array and numbers: in the row-by-row layout of the
  % coefficients, the rows of [F; G] are those of F followed by those of G.
  % A tpoly and a wrong operand end in constant_rows's error, the first the
  % general path raises for them.
  if nargin == 2
    if isa(F, 'tpoly')
      fs = F.sz;
      if isa(G, 'tpoly')
        gs = G.sz;
        if F.k == G.k && fs(2) == gs(2)
          F.c = [F.c; G.c];
          F.sz = [fs(1) + gs(1), fs(2)];
          return
        end
      else
        [c, vs] = constant_rows(G, size(F.c, 2), 'vertcat');
        if vs(2) == fs(2)
          F.c = [F.c; c];
          F.sz = [fs(1) + vs(1), fs(2)];
          return
        end
      end
    elseif isa(G, 'tpoly')
      gs = G.sz;
      [c, vs] = constant_rows(F, size(G.c, 2), 'vertcat');
      if vs(2) == gs(2)
        G.c = [c; G.c];
        G.sz = [vs(1) + gs(1), gs(2)];
        F = G;
        return
      end
    end
  end
  if nargin == 1
    F = catenate(1, {F}, 'vertcat');
  else
    F = catenate(1, [{F, G}, varargin], 'vertcat');
  end
end

%!test
%! x = tpoly (2, 1);
%! F = [x; 7; x(1)];
%! assert (size (F), [4 1]);
%! assert (coeffs (F), [0 1 0; 0 0 1; 7 0 0; 0 1 0]);
%!test
%! x = tpoly (1, 1);
%! F = [x, 1; 2, x + 1i];
%! assert (coeffs (F), [0 1; 1 0; 2 0; 1i 1]);
%!error <same number of columns> vertcat (tpoly (2, 1), [1 2])
