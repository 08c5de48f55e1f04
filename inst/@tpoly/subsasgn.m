function F = subsasgn(F, s, V)
%SUBSASGN  Indexed assignment into a tpoly array (Taylor map): F(i) = G.
%   F(i) = G and F(i,j) = G set entries of F as for a numeric array: G is
%   a tpoly or a number or numeric array (constants), a single entry fills
%   every selected place, the array grows with zero entries where needed,
%   and F(i) = [] deletes entries. G must have F's sub-vectors; the result
%   keeps the smaller of the two orders.
%   Indices run in MATLAB's linear index order F(:), as for numeric arrays.
%
%   Example
%     x = tpoly(2, 2);
%     F = vertcat([x(1), x(2)], [1, 2]);
%     F(2) = x(1)^2;             % F = [x1, x2; x1^2, 2]
%     char(F(2, 1))              % x1^2
%     F(:, 2) = [];              % F = [x1; x1^2]
%
%   See also SUBSREF, VERTCAT, TPOLY.

  % One entry inside F set to a tpoly entry of F's order and sub-vectors:
  % one row of the coefficients changes. The index reads the table of row
  % numbers (entry (i, j) is row (i - 1) * q + j in the row-by-row layout),
  % which checks it as the general path's assignment would; an index that
  % does not read one entry inside F is left to the general path.
  if isa(V, 'tpoly') && isa(F, 'tpoly') && numel(s) == 1
    vs = V.sz;
    fn = F.n;
    vn = V.n;
    if F.d == V.d && vs(1) * vs(2) == 1 && numel(fn) == numel(vn) && all(fn == vn) && ...
       strcmp(s.type, '()')
      fs = F.sz;
      try
        r = reshape(1:fs(1) * fs(2), fs(2), fs(1)).';
        r = r(s.subs{:});
      catch
        r = [];
      end
      if numel(r) == 1
        F.c(r, :) = V.c;
        return
      end
    end
  end
  if numel(s) ~= 1 || ~strcmp(s.type, '()')
    error('polytrunc:subsasgn:index', ['subsasgn: assign to a tpoly with one (), as ', ...
          'F(i) = G or F(i,j) = G; tpoly has no fields.']);
  end
  if ~isa(F, 'tpoly')
    % G(i) = V for a new variable G, which arrives as [].
    if ~isnumeric(F) || ~isempty(F)
      error('polytrunc:subsasgn:operand', ['subsasgn: a tpoly entry goes into a tpoly (or ', ...
            'a new variable), not into a %s; make the array a tpoly first, as A + 0*x(1).'], ...
            class(F));
    end
    F = V;
    F.c = zeros(0, size(V.c, 2));
    F.sz = [0 0];
  end
  p = F.sz(1);
  q = F.sz(2);
  T = (0:p - 1).' * q + (1:q);
  if isnumeric(V) && isequal(size(V), [0 0])
    try
      T(s.subs{:}) = [];
    catch
      assign_error(p, q);
    end
    F.c = F.c(reshape(T.', [], 1), :);
    F.sz = size(T);
    return
  end
  % As a single entry, F takes any shape of V; only the variables and the
  % orders are matched here, the shapes by the assignment below.
  F.sz = [1 1];
  [fc, vc, F] = operands(F, V, 'subsasgn');
  vsz = size(V);
  try
    T(s.subs{:}) = -((0:vsz(1) - 1).' * vsz(2) + (1:vsz(2)));
  catch
    assign_error(p, q);
  end
  if ndims(T) > 2
    assign_error(p, q);
  end
  r = reshape(T.', [], 1);
  c = zeros(numel(r), size(fc, 2));
  c(r > 0, :) = fc(r(r > 0), :);
  c(r < 0, :) = vc(-r(r < 0), :);
  F.c = c;
  F.sz = size(T);
end

function assign_error(p, q)
  error('polytrunc:subsasgn:index', ['subsasgn: F is %dx%d; index with positive integers or ', ...
        'logical masks (one or two), and give as many entries as the index selects, ', ...
        'or one.'], p, q);
end

%!test
%! x = tpoly (2, 1);
%! x(2) = 5;
%! assert (coeffs (x), [0 1 0; 5 0 0]);
%! x(2, 2) = tpoly ([1 1i 0], 2, 1);
%! assert (size (x), [2 2]);
%! assert (coeffs (x), [0 1 0; 0 0 0; 5 0 0; 1 1i 0]);
%! x(:, 1) = [];
%! assert (coeffs (x), [0 0 0; 1 1i 0]);
%!test
%! % the smaller order wins
%! F = tpoly ([1 2 3], 1, 2);
%! F(2) = tpoly ([4 5], 1, 1);
%! assert ([order(F), size(coeffs (F))], [1 2 2]);
%!test
%! % a new variable receiving a tpoly entry
%! x = tpoly (1, 1);
%! G(2) = x;
%! assert (coeffs (G), [0 0; 0 1]);
%!error <give as many entries> F = tpoly (2, 1); F(1:2) = [1 2 3];
%!error <different sub-vectors> F = tpoly (2, 1); F(1) = tpoly ([1; 1], 1);
%!error <not with a sparse matrix> F = tpoly (2, 1); F(1) = sparse (1);
