function B = degree_exponents(n, d)
  % B = degree_exponents(n, d): every exponent vector of degree d in n
  % variables, one per row, in lex order (the exponent of the first variable
  % falling first).
  if n == 0
    B = zeros(d == 0, 0);
  elseif n == 1
    B = d;
  else
    B = zeros(0, n);
    for k = d:-1:0
      rest = degree_exponents(n - 1, d - k);
      B = [B; k * ones(size(rest, 1), 1), rest];
    end
  end
end
