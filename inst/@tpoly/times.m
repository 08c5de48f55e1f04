function F = times(F, G)
%TIMES  Elementwise product of tpoly values (Taylor maps): F .* G.
%   F .* G multiplies entry by entry, truncated at the smaller order of the
%   two; numbers and numeric arrays are constants, a single entry pairs
%   with every entry of the other operand, the sub-vectors must agree, and
%   a complex operand gives a complex result. The products are formed by
%   the compiled function tpolymul.
%   The result has the shape of the operands (of the larger one where one of
%   them has a single entry).
%
%   Example
%     x = tpoly(2, 2);
%     char(x .* x(1))            % x1^2; x1*x2
%     char((1 + x) .* [2; 3])    % 2 + 2*x1; 3 + 3*x2
%
%   See also MTIMES, RDIVIDE, POWER, TPOLY.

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
          c = tpolymul(F.c, G.c, F.n, F.d);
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
      F.c = F.c * double(G);
      return
    end
  elseif isnumeric(F) && isscalar(F)
    G.c = G.c * double(F);
    F = G;
    return
  end
  F = entrywise_product(F, G, 'times');
end

%!test
%! % (1 + x1)(1 - x1 + x2) = 1 + x2 - x1^2 + x1*x2, cut at degree 2
%! x = tpoly (2, 2);
%! assert (coeffs ((1 + x(1)) .* (1 - x(1) + x(2))), [1 0 1 -1 1 0]);
%! assert (coeffs (x .* [2; 3]), [0 2 0 0 0 0; 0 0 3 0 0 0]);
%! assert (coeffs (x(1) .* x), [0 0 0 1 0 0; 0 0 0 0 1 0]);
%!test
%! % real times complex keeps the imaginary part, either way round
%! x = tpoly (1, 2);
%! assert (coeffs ((1 + x) .* (1i + x)), [1i, 1 + 1i, 1]);
%! assert (coeffs ((1i + x) .* (1 + x)), [1i, 1 + 1i, 1]);
