function E = reduced_exponents(lengths, d0, d1)
  % E = reduced_exponents(lengths, d0, d1): the exponent vectors (one per
  % row) of the columns of a coefficient matrix over the sub-vector lengths
  % given (an entry <= 0 holds no variable), degrees d0..d1: the degree
  % blocks in increasing degree, each in the reduced order. At the first
  % sub-vector where two monomials differ, the part of higher degree comes
  % first, and of parts of equal degree the one first in lex order, which is
  % the one with the larger exponent at the first variable that differs:
  % the ascending order of the keys [-deg(S1), -e(S1), -deg(S2), -e(S2), ...].
  lengths = lengths(lengths > 0);
  n = sum(lengths);
  E = zeros(0, n);
  for d = d0:d1
    B = degree_exponents(n, d);
    key = zeros(size(B, 1), 0);
    first = 0;
    for len = lengths(:)'
      part = B(:, first + (1:len));
      key = [key, -sum(part, 2), -part];
      first = first + len;
    end
    if size(key, 2) == 0
      order = (1:size(B, 1))';
    else
      [~, order] = sortrows(key);
    end
    E = [E; B(order, :)];
  end
end
