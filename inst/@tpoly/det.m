function d = det(F, varargin)
%DET  Determinant of a square tpoly matrix (Taylor maps), truncated at its order.
%   d = det(F) is the 1x1 tpoly of the determinant of the p-by-p tpoly F,
%   truncated at the order of F, with F's sub-vectors; det of a 0x0 tpoly
%   is the series 1. A non-square F is an error.
%
%   Up to 10x10 the determinant is the expansion by minors (Laplace),
%   formed without division row by row over all column subsets: the minors
%   of rows 1..k from those of rows 1..k-1, p*2^(p-1) products of entries
%   in all. It is exact to rounding for any F, also where the constant
%   part of F is singular, as for the Jacobian of a map at a fold. Larger
%   matrices are reduced by Gaussian elimination, pivoting on the largest
%   constant part in each column and dividing by the pivot's series; that
%   needs a non-singular constant part.
%
%   Example
%     x = tpoly(2, 4);
%     J = jacobian([x(1) + x(2)^2; x(2) - x(1)*x(2)]);
%     char(det(J))              % 1 - x1 + 2*x2^2, the Jacobian determinant
%
%   See also TRACE, MLDIVIDE, JACOBIAN, PROD, TPOLY.
  arity('det', nargin, 1, 1, 'det(F) with a square tpoly F');
  p = F.sz(1);
  if F.sz(2) ~= p
    error('polytrunc:det:shape', ['det: F is %dx%d; the determinant is defined for a square ', ...
          'matrix only.'], p, F.sz(2));
  end
  d = F;
  d.sz = [1 1];
  if p <= 10
    d.c = by_minors(F.c, p, F.n, F.d);
  else
    d.c = by_elimination(F, p);
  end
end

function c = by_minors(A, p, n, D)
% A(r, :) is entry (i, j) for r = (i - 1) p + j. After step k, minor(t, :)
% is the determinant of rows 1..k and the columns of subset t, where
% slot(mask + 1) gives t for the bit mask of the subset.
  ncols = size(A, 2);
  if p == 0
    c = [1, zeros(1, ncols - 1)];
    return
  end
  slot = zeros(2 ^ p, 1);
  slot(2 .^ (0:p - 1) + 1) = 1:p;
  minor = A(1:p, :);
  for k = 2:p
    sets = nchoosek(1:p, k);
    m = size(sets, 1);
    slotk = zeros(2 ^ p, 1);
    next = zeros(m, ncols);
    bits = 2 .^ (sets - 1);
    masks = sum(bits, 2);
    slotk(masks + 1) = 1:m;
    % Expansion along row k: sum over t of (-1)^(k+t) A(k, s_t) times the
    % minor of the columns without s_t.
    for t = 1:k
      f = A((k - 1) * p + sets(:, t), :);
      g = minor(slot(masks - bits(:, t) + 1), :);
      term = row_product(f, g, n, D);
      if mod(k + t, 2) == 1
        term = -term;
      end
      next = next + term;
    end
    minor = next;
    slot = slotk;
  end
  c = minor;
end

function c = by_elimination(F, p)
  A = F.c;
  ncols = size(A, 2);
  c = [1, zeros(1, ncols - 1)];
  % A pivot at the rounding level of the constant part would fill the
  % quotients with its inverse powers.
  tiny = p * eps * max(abs(A(:, 1)));
  rows = @(i) (i - 1) * p + (1:p);
  for k = 1:p
    col = A((0:p - 1) * p + k, 1);
    [piv, r] = max(abs(col(k:p)));
    r = r + k - 1;
    if piv <= tiny || ~isfinite(piv)
      error('polytrunc:det:singular', ['det: F is %dx%d, too large for the expansion by ', ...
            'minors, and its constant part is singular, so Gaussian elimination finds no ', ...
            'pivot; reorder or split the problem.'], p, p);
    end
    if r ~= k
      tmp = A(rows(k), :);
      A(rows(k), :) = A(rows(r), :);
      A(rows(r), :) = tmp;
      c = -c;
    end
    pivot = A((k - 1) * p + k, :);
    c = row_product(c, pivot, F.n, F.d);
    if k == p
      break
    end
    P = F;
    P.c = pivot;
    P.sz = [1 1];
    inv_pivot = coeffs(1 ./ P);
    for i = k + 1:p
      factor = row_product(A((i - 1) * p + k, :), inv_pivot, F.n, F.d);
      A(rows(i), :) = A(rows(i), :) - row_product(repmat(factor, p, 1), A(rows(k), :), F.n, F.d);
    end
  end
end

%!test
%! % 2x2: a d - b c, with a singular constant part
%! x = tpoly (2, 3);
%! F = [x(1), x(2); x(2), x(1)];
%! assert (coeffs (det (F)), coeffs (x(1) .^ 2 - x(2) .^ 2), 1e-15);
%!test
%! % det of a product is the product of the dets; 0x0 gives 1
%! x = tpoly (1, 4);
%! A = [1 + x, x; 2, 3 - x];
%! B = [2, x .^ 2; x, 1];
%! assert (coeffs (det (A * B)), coeffs (det (A) .* det (B)), 1e-13);
%! assert (coeffs (det (x([]))), [1 0 0 0 0]);
%!error id=polytrunc:det:shape det (tpoly (2, 1))
