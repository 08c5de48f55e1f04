function T = monomial_table(n, d)
% MONOMIAL_TABLE  Tables of the monomials of a coefficient row, cached per (n, d).
%   T = monomial_table(n, d) describes the columns of a coefficient matrix over the
%   sub-vector lengths n (a column) and the degrees 0..d, in reduced order:
%     T.E      ncols-by-N exponents, row j the monomial of column j
%     T.first  first column of each degree: degree k starts at T.first(k+1);
%              T.first(d+2) = ncols + 1
%     T.runs   R-by-5 rows [j0 j1 s0 s1 v]: columns j0..j1 (degree >= 2) are
%              x_v times columns s0..s1, so that all monomials of a point
%              follow degree by degree from those of the degree below with
%              one product per run
%   The exponents are those of exponent_table. Each monomial of degree k >= 2 is
%   x_v times its parent of degree k-1, with x_v its first variable; in
%   reduced order the monomials sharing v, whose parents run
%   consecutively, form few long runs (one per variable in each degree
%   with one sub-vector).
  persistent keys tables
  if isempty(keys)
    keys = {};
    tables = {};
  end
  key = sprintf('%d,', [d; n(:)]);
  hit = find(strcmp(keys, key), 1);
  if ~isempty(hit)
    T = tables{hit};
    return;
  end
  T = build(n(:), d);
  % A few recent shapes suffice: a session works with one or two.
  keys = [{key}, keys(1:min(end, 7))];
  tables = [{T}, tables(1:min(end, 7))];
end

function T = build(n, d)
  N = sum(n);
  E = exponent_table(n, d);
  first = ones(d + 2, 1);
  for k = 0:d
    first(k + 2) = first(k + 1) + ntrm(N, k);
  end
  runs = zeros(0, 5);
  for k = 2:d
    runs = [runs; degree_runs(E, first, k)]; %#ok<AGROW>
  end
  T = struct('E', E, 'first', first, 'runs', runs);
end

function runs = degree_runs(E, first, k)
  cols = (first(k + 1):first(k + 2) - 1)';
  if isempty(cols)
    % No variables: nothing above degree 0.
    runs = zeros(0, 5);
    return;
  end
  below = (first(k):first(k + 1) - 1)';
  Ek = E(cols, :);
  [~, v] = max(Ek > 0, [], 2);
  Ep = Ek;
  at = sub2ind(size(Ek), (1:numel(cols))', v);
  Ep(at) = Ep(at) - 1;
  [~, where] = ismember(Ep, E(below, :), 'rows');
  parent = below(where);
  breaks = [true; diff(v) ~= 0 | diff(parent) ~= 1];
  j0 = find(breaks);
  j1 = [j0(2:end) - 1; numel(cols)];
  runs = [cols(j0), cols(j1), parent(j0), parent(j1), v(j0)];
end
