function F = plus(F, G)
%PLUS  Sum of tpoly values (Taylor maps): F + G.
%   F + G adds entry by entry, truncated at the smaller order of the two.
%   Either operand may be a number or a numeric array (a constant); an
%   operand with one entry is added to every entry of the other. Both
%   tpoly operands must have the same sub-vectors; a complex operand gives
%   a complex result.
%   The result has the shape of the operands (of the larger one where one of
%   them has a single entry).
%
%   Example
%     x = tpoly(2, 2);
%     char(x + [1; 2])           % 1 + x1; 2 + x2
%     char(x + x(1))             % 2*x1; x1 + x2
%
%   See also MINUS, TIMES, TPOLY.

  % The common cases, two tpoly values alike in order, sub-vectors and
  % shape, or a number, go first with as few calls as possible: on a small
  % map each field read or call of Octave's interpreter costs 1.5-4 us,
  % about as much as the arithmetic, and a caught error several times
  % that. One comparison of the fields k (see shape_key) settles order and
  % sub-vectors; a result of one row says both operands have one entry;
  % otherwise the shapes must be the same, or one operand a single entry,
  % which the result's rows already spread over the other's. The same text
  % serves plus, minus and times.
  if isobject(F)
    if isobject(G)
      try
        if F.k == G.k
          c = F.c + G.c;
          if isrow(c) || all(F.sz == G.sz)
            F.c = c;
            return
          elseif isrow(F.c)
            G.c = c;
            F = G;
            return
          elseif isrow(G.c)
            F.c = c;
            return
          end
        end
      catch
      end
    elseif isnumeric(G) && isscalar(G)
      F.c(:, 1) = F.c(:, 1) + double(G);
      return
    end
  elseif isnumeric(F) && isscalar(F)
    G.c(:, 1) = G.c(:, 1) + double(F);
    F = G;
    return
  end
  [fc, gc, T] = operands(F, G, 'plus');
  T.c = fc + gc;
  F = T;
end

%!test
%! x = tpoly (2, 2);
%! % columns 1, x1, x2, x1^2, x1*x2, x2^2
%! assert (coeffs (x(1) + 2 * x(2) + 3), [3 1 2 0 0 0]);
%! assert (coeffs (x + [1; 2i]), [1 1 0 0 0 0; 2i 0 1 0 0 0]);
%! assert (coeffs (x(1) + [1 2]), [1 1 0 0 0 0; 2 1 0 0 0 0]);
%!test
%! % orders 3 and 1: the sum is kept to order 1
%! F = tpoly ([1 2 3 4], 1, 3) + tpoly ([1 1], 1, 1);
%! assert ([order(F), coeffs(F)], [1, 2 3]);
%!error <different sub-vectors> tpoly ([2; 1], 1) + tpoly ([1; 2], 1)
%!error <are 2x1 and 3x1> tpoly (2, 1) + [1; 2; 3]
%!error <not with a cell> tpoly (2, 1) + {1}
%!test
%! % single-precision and integer constants are added as doubles
%! x = tpoly (1, 1);
%! assert (coeffs (0.25 + x + single (0.1)), [0.25 + double(single (0.1)), 1]);
%! assert (coeffs (x + 0.25 - int8 (1)), [-0.75 1]);
