function E = exponent_table(n, D)
% E = exponent_table(n, D): the exponent vectors (one row per column of a
% coefficient matrix) of the monomials of degrees 0..D in the reduced
% order of the sub-vectors n. Within one degree, the monomials are in
% ascending order of the key [-|e1|, -e1, -|e2|, -e2, ...], e_i the part
% in sub-vector i: more factors from the first sub-vector first, then the
% lexicographic order of that part (x1*x1 before x1*x2), ties broken by
% the next sub-vectors alike. The tables of the last few (n, D) are kept.
  persistent keys tables
  if isempty(keys)
    keys = {};
    tables = {};
  end
  key = sprintf('%d,', D, n);
  hit = find(strcmp(key, keys), 1);
  if ~isempty(hit)
    E = tables{hit};
    return
  end
  N = sum(n);
  E = zeros(1, N);
  for d = 1:D
    B = degree_exponents(d, N);
    sortkey = zeros(size(B, 1), 0);
    first = 0;
    for i = 1:numel(n)
      part = B(:, first + (1:n(i)));
      sortkey = [sortkey, -sum(part, 2), -part];
      first = first + n(i);
    end
    [~, ord] = sortrows(sortkey);
    E = [E; B(ord, :)];
  end
  % A few recent shapes suffice: a session works with one or two.
  keys = [{key}, keys(1:min(end, 7))];
  tables = [{E}, tables(1:min(end, 7))];
end

function B = degree_exponents(d, N)
% All exponent vectors of degree d in N variables, largest first
% exponent first.
  if N == 0
    B = zeros(d == 0, 0);
  elseif N == 1
    B = d;
  else
    B = zeros(0, N);
    for a = d:-1:0
      S = degree_exponents(d - a, N - 1);
      B = [B; repmat(a, size(S, 1), 1), S];
    end
  end
end
