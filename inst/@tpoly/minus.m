function F = minus(F, G)
%MINUS  Difference of tpoly values (Taylor maps): F - G.
%   F - G subtracts entry by entry, truncated at the smaller order of the
%   two, with the mixing rules of plus: numbers and numeric arrays are
%   constants, a single entry pairs with every entry of the other operand,
%   the sub-vectors must agree, complex wins over real.
%   The result has the shape of the operands (of the larger one where one of
%   them has a single entry).
%
%   Example
%     x = tpoly(2, 2);
%     char([x(1), x(2)] - 1)     % -1 + x1; -1 + x2
%     char(x - x(1))             % 0; -x1 + x2
%
%   See also PLUS, UMINUS, TPOLY.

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
          c = F.c - G.c;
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
      F.c(:, 1) = F.c(:, 1) - double(G);
      return
    end
  elseif isnumeric(F) && isscalar(F)
    G.c = -G.c;
    G.c(:, 1) = G.c(:, 1) + double(F);
    F = G;
    return
  end
  [fc, gc, T] = operands(F, G, 'minus');
  T.c = fc - gc;
  F = T;
end

%!test
%! x = tpoly (2, 2);
%! assert (coeffs (1 - x(2)), [1 0 -1 0 0 0]);
%! assert (coeffs (x(1) - 1i), [-1i 1 0 0 0 0]);
%! assert (coeffs ([4; 5] - x), [4 -1 0 0 0 0; 5 0 -1 0 0 0]);
%! assert (coeffs (x - x), zeros (2, 6));
