function loc = columns_of(F, E, op)
% loc = columns_of(F, E, op): the columns of F's coefficient matrix that
% hold the monomials with the exponent rows E (K-by-nvars).
  N = sum(F.n);
  if ~(isnumeric(E) || islogical(E)) || ~isreal(E) || issparse(E) || ndims(E) > 2 || ...
     size(E, 2) ~= N || ~all(isfinite(E(:))) || any(E(:) < 0) || any(E(:) ~= fix(E(:)))
    error(['polytrunc:' op ':exponents'], ['%s: E must have one row of %d exponents (integers ', ...
          '>= 0, one per variable) for each term.'], op, N);
  end
  if any(sum(E, 2) > F.d)
    error(['polytrunc:' op ':exponents'], ['%s: an exponent row of E has degree above the ', ...
          'order %d of F; such terms are not kept (truncate or raise the order first).'], op, F.d);
  end
  if N == 0
    % No variables: every row is the empty exponent of the constant.
    loc = ones(size(E, 1), 1);
    return
  end
  [~, loc] = ismember(double(E), exponent_table(F.n, F.d), 'rows');
end
