function m = monomial_values(E, x)
  % m = monomial_values(E, x): the values at the point x of the monomials
  % whose exponent vectors are the rows of E, as a column.
  m = ones(size(E, 1), 1);
  for v = 1:size(E, 2)
    m = m .* x(v) .^ E(:, v);
  end
end
