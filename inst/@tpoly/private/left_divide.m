function X = left_divide(A, B, op)
% X = left_divide(A, B, op): the solution of A X = B for a square A and a
% B with as many rows, one or both of them tpoly, the other numeric,
% truncated at the smaller order. With A = A0 + A1, A0 the constant part,
% degree k of X is A0 \ (B_k - (A1 X)_k), where (A1 X)_k needs only the
% degrees below k of X: the degree-by-degree solve of mapinv. The errors
% name op, the function the user called.
  divide_operand(A, op, 'matrices');
  divide_operand(B, op, 'matrices');
  asz = size(A);
  bsz = size(B);
  if asz(1) ~= asz(2)
    error(['polytrunc:' op ':shape'], ['%s: the matrix to divide by is %dx%d; it must be ', ...
          'square (or a single entry).'], op, asz(1), asz(2));
  end
  if bsz(1) ~= asz(1)
    error(['polytrunc:' op ':shape'], ['%s: A is %dx%d, so A \\ B needs a B with %d rows, ', ...
          'not %dx%d (for B / A: %d columns).'], op, asz(1), asz(2), asz(1), bsz(1), bsz(2), ...
          asz(1));
  end
  p = asz(1);
  r = bsz(2);
  if isa(A, 'tpoly') && isa(B, 'tpoly')
    [ac, bc, T] = same_variables(A, B, op);
  elseif isa(A, 'tpoly')
    T = A;
    ac = A.c;
    bc = zeros(p * r, size(ac, 2));
    bc(:, 1) = reshape(double(full(B)).', [], 1);
  else
    T = B;
    bc = B.c;
    ac = reshape(double(full(A)).', [], 1);
  end
  A0 = reshape(ac(:, 1), p, p).';
  if any(~isfinite(A0(:)))
    error(['polytrunc:' op ':nonfinite'], ['%s: the constant part of the matrix to divide by ', ...
          'has NaN or Inf entries.'], op);
  end
  if p > 0 && rcond(A0) < eps
    error(['polytrunc:' op ':singular'], ['%s: the constant part of the matrix to divide by ', ...
          'is singular (rcond %.3g), so the truncated series has no unique quotient; only a ', ...
          'matrix with an invertible value at 0 can be divided by.'], op, rcond(A0));
  end
  ncols = size(bc, 2);
  N = sum(T.n);
  if p == 0 || r == 0
    x = zeros(p * r, ncols);
  elseif size(ac, 2) == 1 || N == 0
    x = blocks_out(A0 \ blocks_in(bc, p, r), p, r);
  else
    D = T.d;
    tab = monomial_table(T.n, D);
    first = tab.first;
    x = zeros(p * r, ncols);
    n = T.n;
    m = numel(n);
    % Size matrices: the matrix sizes in the first row, every sub-vector's
    % variables shared by both factors.
    na = zeros(m, 3);
    na(:, 3) = n;
    nx = na;
    na(1, 1:2) = [p p];
    nx(1, 1:2) = [p r];
    cols = first(1):first(2) - 1;
    x(:, cols) = blocks_out(A0 \ blocks_in(bc(:, cols), p, r), p, r);
    for k = 1:D
      cols = first(k + 1):first(k + 2) - 1;
      g = x(:, 1:first(k + 1) - 1);
      % A slice of complex ac with zero imaginary parts comes out real in
      % Octave, and polprod would then read g as real.
      f = as_outer(ac(:, first(2):first(k + 2) - 1), g);
      ax = polprod(f, na, [1 k], g, nx, [0 k - 1], k);
      x(:, cols) = blocks_out(A0 \ blocks_in(bc(:, cols) - ax, p, r), p, r);
    end
  end
  X = T;
  X.c = x;
  X.sz = [p r];
end

function M = blocks_in(c, p, r)
% The p*r coefficient rows (entries row by row) of some columns as a
% p-by-(r*ncols) matrix: column block j of each coefficient column.
  nc = size(c, 2);
  M = reshape(permute(reshape(c, r, p, nc), [2 1 3]), p, r * nc);
end

function c = blocks_out(M, p, r)
  nc = size(M, 2) / r;
  c = reshape(permute(reshape(M, p, r, nc), [2 1 3]), p * r, nc);
end
