function X = mrdivide(B, A, varargin)
%MRDIVIDE  Solve X A = B for tpoly matrices (Taylor maps): X = B / A; F / a divides by a number.
%   F / a divides every entry of F by the number a, and F / G with a
%   single-entry tpoly G is F ./ G. X = B / A with a square q-by-q A and an
%   r-by-q B solves X A = B, truncated at the smaller order: X = (A.' \
%   B.').', solved degree by degree as in A \ B; the constant part of A
%   must be invertible. Either operand may be numeric; other classes (cell,
%   struct, function handle, text) are errors.
%
%   Example
%     x = tpoly(2, 3);
%     char((2 + x(1)) / 4)           % 0.5 + 0.25*x1
%     X = [1, x(2)] / [1 + x(1), 0; x(2), 2];
%
%   See also MLDIVIDE, RDIVIDE, MTIMES, TPOLY.
  arity('mrdivide', nargin, 2, 2, 'B / A');
  divide_operand(B, 'mrdivide', 'arrays');
  divide_operand(A, 'mrdivide', 'arrays');
  asz = size(A);
  if asz(1) * asz(2) == 1
    X = rdivide(B, A);
    return
  end
  bsz = size(B);
  if asz(1) ~= asz(2)
    error('polytrunc:mrdivide:shape', ['mrdivide: A is %dx%d; B / A needs a square A (or a ', ...
          'single entry).'], asz(1), asz(2));
  end
  if bsz(2) ~= asz(1)
    error('polytrunc:mrdivide:shape', ['mrdivide: A is %dx%d, so B / A needs a B with %d ', ...
          'columns, not %dx%d.'], asz(1), asz(2), asz(1), bsz(1), bsz(2));
  end
  X = left_divide(A.', B.', 'mrdivide').';
end

%!test
%! x = tpoly (1, 2);
%! assert (coeffs ((2 + x) / 4), [0.5 0.25 0]);
%! assert (coeffs (1 / (1 + x)), [1 -1 1]);
%!test
%! % X A = B to the truncation
%! x = tpoly (2, 3);
%! A = [1 + x(1), 0; x(2), 2];
%! B = [1, x(2); x(1), 3];
%! assert (cnorm ((B / A) * A - B) < 1e-14);
%! assert (cnorm ((B / [1 2; 0 1]) * [1 2; 0 1] - B) < 1e-15);
%!error id=polytrunc:mrdivide:shape tpoly (2, 1) / [1 2; 3 4; 5 6]
%!error id=polytrunc:mrdivide:shape tpoly (2, 1).' / [1 2 3; 4 5 6; 7 8 10]
%!error id=polytrunc:mrdivide:operand tpoly (2, 1) / struct ()
%!error id=polytrunc:mrdivide:operand tpoly (2, 1) / {1}
%!error id=polytrunc:mrdivide:operand tpoly (2, 1) / @sin
%!error id=polytrunc:mrdivide:operand tpoly (2, 1) / 'a'
