function c = row_product(a, b, n, D)
% c = row_product(a, b, n, D): the entrywise products of the coefficient
% rows a and b (as many rows, or one of them a single row) truncated at
% order D over the sub-vectors n; a single column (or no rows) needs no
% plug-in.
  if isempty(a) || size(a, 2) == 1
    c = a .* b;
  else
    c = tpolymul(a, b, n, D);
  end
end
