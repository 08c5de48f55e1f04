function F = mtimes(F, G)
%MTIMES  Matrix product of tpoly arrays (Taylor maps): F * G.
%   F * G is the matrix product of a p-by-q and a q-by-r array of
%   polynomials, truncated at the smaller order, formed by polprod in its
%   matrix shape. A numeric matrix times a tpoly (or a tpoly times a
%   numeric matrix) is the matrix product with constant entries; a number
%   or a single-entry operand multiplies every entry (as F .* G). The
%   sub-vectors must agree; a complex operand gives a complex result.
%   Entry (i, k) of the p-by-r result is the sum over j of F(i, j) .* G(j, k).
%
%   Example
%     x = tpoly(2, 2);
%     char([1, 2] * x)           % x1 + 2*x2
%     char(x * x.')              % x1^2; x1*x2; x1*x2; x2^2, by columns
%     char([0, 1; -1, 0] * x)    % x2; -x1, the rotation field
%
%   See also TIMES, MRDIVIDE, MPOWER, POLPROD, TPOLY.
  if isnumeric(F) && isscalar(F)
    G.c = G.c * double(F);
    F = G;
    return
  end
  if isnumeric(G) && isscalar(G)
    F.c = F.c * double(G);
    return
  end
  fobj = isobject(F);
  gobj = isobject(G);
  if fobj && gobj
    % Two single entries alike in order and sub-vectors (one comparison
    % of the fields k, see shape_key) multiply straight away, as in times.
    try
      if F.k == G.k
        f = F.c;
        g = G.c;
        if isrow(f) && isrow(g)
          F.c = tpolymul(f, g, F.n, F.d);
          return
        end
      end
    catch
    end
  end
  if fobj
    fsz = F.sz;
  else
    fsz = size(F);
  end
  if gobj
    gsz = G.sz;
  else
    gsz = size(G);
  end
  if fsz(1) * fsz(2) == 1 || gsz(1) * gsz(2) == 1
    if ~fobj
      check_numeric(F);
    elseif ~gobj
      check_numeric(G);
    end
    F = entrywise_product(F, G, 'mtimes');
    return
  end
  if fsz(2) ~= gsz(1)
    error('polytrunc:mtimes:shape', ['mtimes: a %dx%d times a %dx%d array; the columns of the ', ...
          'first must match the rows of the second (use .* for entry by entry).'], ...
          fsz(1), fsz(2), gsz(1), gsz(2));
  end
  if ~fobj
    check_numeric(F);
    G.c = kron(double(F), eye(gsz(2))) * G.c;
    G.sz = [fsz(1) gsz(2)];
    F = G;
    return
  end
  if ~gobj
    check_numeric(G);
    F.c = kron(eye(fsz(1)), double(G).') * F.c;
    F.sz = [fsz(1) gsz(2)];
    return
  end
  [fc, gc, T] = same_variables(F, G, 'mtimes');
  % Size matrices: the matrix sizes in the first row, every sub-vector's
  % variables shared by both factors. A map without variables stands on
  % one empty sub-vector, which polprod accepts.
  n = T.n;
  if isempty(n)
    n = 0;
  end
  nf = [fsz, n(1)];
  ng = [gsz, n(1)];
  m = numel(n);
  if m > 1
    nf(2:m, 3) = n(2:m);
    ng(2:m, 3) = n(2:m);
  end
  fc = as_outer(fc, gc);
  T.c = polprod(fc, nf, [0 T.d], gc, ng, [0 T.d], [0 T.d]);
  T.sz = [fsz(1) gsz(2)];
  F = T;
end

function check_numeric(A)
  if ~(isnumeric(A) || islogical(A)) || ndims(A) > 2 || issparse(A)
    operand_error(A, 'mtimes');
  end
end

%!test
%! % [x1 x2] * [x2; 1 + x1] = 2 x1 x2 + x2 ... cut at degree 2
%! x = tpoly (2, 2);
%! P = x.' * [x(2); 1 + x(1)];
%! assert (coeffs (P), [0 0 1 0 2 0]);
%!test
%! % numeric matrices on either side, against the entry formulas
%! x = tpoly (2, 1);
%! A = [1 2; 3 4; 5 6];
%! assert (coeffs (A * x), [0 1 2; 0 3 4; 0 5 6]);
%! assert (coeffs (x.' * [1 2; 3 4]), [0 1 3; 0 2 4]);
%!test
%! % a real matrix times a complex one keeps the imaginary parts
%! x = tpoly (1, 1);
%! F = [1 + x, x];
%! G = [1i; 2 + 1i * x];
%! assert (coeffs (F * G), [1i, 2 + 1i]);
%!error <columns of the first must match> tpoly (2, 1) * tpoly (2, 1)
%!test
%! % maps without variables are numeric matrices: the product of [1 2; 3 4]
%! for n = {[], 0, [0; 0]}
%!   F = tpoly ([1; 2; 3; 4], n{1}, 2, [2 2]);
%!   assert (constant (F * F), [7 10; 15 22]);
%!   assert (constant (F ^ 2), [7 10; 15 22]);
%! end
%!error <not with a char array> tpoly (2, 1) * 'a'
%!test
%! % single entries: the product cut at the smaller order, as .*
%! x = tpoly (1, 3);
%! y = tpoly (1, 1);
%! assert ([order((1 + x) * (1 + y)), coeffs((1 + x) * (1 + y))], [1, 1 2]);
%! assert (coeffs ((1 + x) * x), [0 1 1 0]);
%!error <different sub-vectors> tpoly ([0 1], 1, 1) * tpoly ([0 1], [1; 0], 1)
