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

  % The common cases, two tpoly values alike in order, shape and
  % sub-vectors, or a number, go first with as few calls as possible: on a
  % small map each field read or call of Octave's interpreter costs 1.5-4
  % us, about as much as the arithmetic. Order, shape and sub-vectors are
  % compared in one concatenation: of different numbers of sub-vectors the
  % comparison fails and the general path below gives the error. (isequal,
  % an m-file, would cost more than the whole sum.) The same text serves
  % plus, minus and times.
  if isobject(F)
    if isobject(G)
      try
        same = all([F.d, F.sz, F.n.'] == [G.d, G.sz, G.n.']);
      catch
        same = false;
      end
      if same
        F.c = tpolymul(F.c, G.c, F.n, F.d);
        return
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
  [fc, gc, T] = operands(F, G, 'times');
  if ~isa(F, 'tpoly')
    T.c = gc .* fc(:, 1);
  elseif ~isa(G, 'tpoly')
    T.c = fc .* gc(:, 1);
  else
    T.c = tpolymul(fc, gc, T.n, T.d);
  end
  F = T;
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
