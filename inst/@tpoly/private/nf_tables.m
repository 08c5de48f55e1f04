function T = nf_tables(n, m, D)
% NF_TABLES  Index tables of a normal form over the sub-vectors n, m planes, order D; cached.
%   T = nf_tables(n, m, D): the tables that depend on the shape only, not
%   on the map, kept for a few recent shapes (a session works with one or
%   two):
%     T.E, T.first  the exponents and degree starts of monomial_table(n, D+1)
%     T.nc          the columns of the degrees 0..D
%     T.toH, T.toZ  per degree, the sparse changes of variables Z = Cinv h
%                   and h = C Z of coefficient rows (nf_block_substitution)
%     T.up          nc-by-2m: up(b, v) is the column of the monomial b
%                   times the variable v
%     T.mult        nc-by-2m: the exponent of v in that monomial
%     T.target      2m-by-nc: the generator column a = b + u_c' that the
%                   term of component c at the monomial b of R moves
%                   (u_c' the conjugate variable of c), and T.factor the
%                   ratio g_a / t without the divisor, from
%                   :g: h_j+ = -2i dg/dh_j-, :g: h_j- = 2i dg/dh_j+
%     T.qc          (2m nc)-by-m: the phase vector of each such a, and
%                   T.moved, 2m-by-nc, where it is not zero
%     T.reslin      the integer vectors of the linear conditions (nu_i at
%                   0 or 1/2, nu_i = nu_j, nu_i + nu_j = 1), T.resvec those
%                   with 1 <= |a|_1 <= D+1, one of each pair +-a
%     T.field       per degree k = 1..D, the sparse matrix that takes the
%                   h-basis coefficients g of degree k+1 of a generator to
%                   its field (-dG/dP_i, dG/dX_i) of degree k, G the real
%                   function of Z: V(:) = real(field{k} * g.')
%     T.toZhigh     the change h = C Z of the degrees 2..D at once
%     T.gather      per degree k = 2..D, the sparse 0/1 matrix that adds
%                   the entries (c, b) of degree k (in the order of
%                   X(:), X 2m-by-n_k) into the generator's columns of
%                   degree k+1 that they move (T.target)
%     T.tune        for the tune map over (J1..Jm | parameters), order D-1:
%                   sel{j}, the columns of h_j+ (h+ h-)^a p^b in R, their
%                   columns at{j} in J^a p^b and the factors scale{j} =
%                   2^|a|; weight, 2|a| + |b| of each column
  persistent keys tables
  if isempty(keys)
    keys = {};
    tables = {};
  end
  key = sprintf('%d,', [D; m; n(:)]);
  hit = find(strcmp(keys, key), 1);
  if ~isempty(hit)
    T = tables{hit};
    return;
  end
  m2 = 2 * m;
  TE = monomial_table(n, D + 1);
  E = TE.E;
  first = TE.first;
  nc = first(D + 2) - 1;
  [toH, toZ] = nf_block_substitution({[0.5, 0.5; 0.5i, -0.5i], [1, -1i; 1, 1i]}, E, first, m, D + 1);
  Eb = E(1:nc, :);
  shifted = Eb(repmat((1:nc).', m2, 1), :);
  v = reshape(ones(nc, 1) * (1:m2), [], 1);
  lin = (1:nc * m2).' + (v - 1) * nc * m2;
  shifted(lin) = shifted(lin) + 1;
  [~, up] = nf_lookup(shifted, E);
  up = reshape(up, nc, m2);
  T = struct('E', E, 'first', first, 'nc', nc, 'up', up, ...
             'mult', Eb(:, 1:m2) + 1);
  partner = (1:m2) + 1 - 2 * (mod(1:m2, 2) == 0);
  sgn = 1 - 2 * (mod(1:m2, 2) == 0);
  T.target = up(:, partner).';
  T.factor = (1i * sgn.') ./ (2 * T.mult(:, partner).');
  q = Eb(:, 1:2:m2) - Eb(:, 2:2:m2);
  qc = q(repmat((1:nc).', m2, 1), :);
  plane = reshape(ones(nc, 1) * ceil((1:m2) / 2), [], 1);
  lin = (1:nc * m2).' + (plane - 1) * nc * m2;
  qc(lin) = qc(lin) - reshape(ones(nc, 1) * sgn, [], 1);
  T.qc = qc;
  T.moved = reshape(any(qc ~= 0, 2), nc, m2).';
  I = eye(m);
  lin = [I; 2 * I];
  for i = 1:m
    for j = i + 1:m
      lin = [lin; I(i, :) - I(j, :); I(i, :) + I(j, :)]; %#ok<AGROW>
    end
  end
  T.reslin = lin;
  T.resvec = resonance_vectors(m, D + 1);
  T.tune = tune_tables(n, m, D, Eb);
  T.toH = toH;
  T.toZ = toZ;
  T.field = cell(D, 1);
  for k = 1:D
    b = (first(k + 1):first(k + 2) - 1).';
    nk = numel(b);
    off = first(k + 2) - 1;
    % Rows of V(:): component r of column b at (b - first(k+1)) * m2 + r.
    base = (b - first(k + 1)) * m2;
    rows = [base + reshape(1:2:m2, 1, []); base + reshape(2:2:m2, 1, [])];
    cols = [up(b, 2:2:m2); up(b, 1:2:m2)] - off;
    vals = [-T.mult(b, 2:2:m2); T.mult(b, 1:2:m2)];
    F = sparse(rows(:), cols(:), vals(:), nk * m2, first(k + 3) - first(k + 2));
    T.field{k} = F * toZ{k + 2}.';
  end
  T.gather = cell(D, 1);
  for k = 2:D
    b = first(k + 1):first(k + 2) - 1;
    tk = T.target(:, b) - (first(k + 2) - 1);
    T.gather{k} = sparse(tk(:), (1:numel(tk)).', 1, first(k + 3) - first(k + 2), numel(tk));
  end
  T.toZhigh = sparse(0, 0);
  if D >= 2
    T.toZhigh = blkdiag(toZ{3:D + 1});
  end
  keys = [{key}, keys(1:min(end, 3))];
  tables = [{T}, tables(1:min(end, 3))];
end

function TT = tune_tables(n, m, D, Eb)
  m2 = 2 * m;
  lead = find(cumsum(n) == m2, 1);
  nT = [m; n(lead + 1:end)];
  ET = monomial_table(nT, D - 1).E;
  nc = size(Eb, 1);
  q = Eb(:, 1:2:m2) - Eb(:, 2:2:m2);
  TT = struct('sel', {cell(1, m)}, 'at', {cell(1, m)}, 'scale', {cell(1, m)}, ...
              'weight', 2 * sum(ET(:, 1:m), 2) + sum(ET(:, m + 1:end), 2));
  for j = 1:m
    shift = zeros(1, m);
    shift(j) = 1;
    sel = find(all(q == ones(nc, 1) * shift, 2));
    jv = Eb(sel, 2:2:m2);
    [ok, at] = nf_lookup([jv, Eb(sel, m2 + 1:end)], ET);
    TT.sel{j} = sel(ok).';
    TT.at{j} = at(ok).';
    TT.scale{j} = 2 .^ sum(jv(ok, :), 2).';
  end
end

function a = resonance_vectors(m, K)
% The integer vectors with 1 <= |a|_1 <= K, one of each pair +-a (the
% first non-zero entry positive).
  g = cell(1, m);
  [g{:}] = ndgrid(-K:K);
  a = zeros(numel(g{1}), m);
  for i = 1:m
    a(:, i) = g{m + 1 - i}(:);
  end
  a = a(sum(abs(a), 2) <= K & any(a, 2), :);
  [~, lead] = max(a ~= 0, [], 2);
  sgn = a(sub2ind(size(a), (1:size(a, 1)).', lead));
  a = a(sgn > 0, :);
end
