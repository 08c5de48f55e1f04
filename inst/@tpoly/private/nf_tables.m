function T = nf_tables(n, m, D)
% NF_TABLES  Index tables of a normal form over the sub-vectors n, m planes, order D; cached.
%   T = nf_tables(n, m, D): the tables that depend on the shape only, not
%   on the map, kept for a few recent shapes (a session works with one or
%   two):
%     T.E, T.first  the exponents and degree starts of montab(n, D+1)
%     T.nc          the columns of the degrees 0..D
%     T.toH, T.toZ  per degree, the sparse changes of variables Z = Cinv h
%                   and h = C Z of coefficient rows (nf_blocksub)
%     T.up          nc-by-2m: up(b, v) is the column of the monomial b
%                   times the variable v
%     T.mult        nc-by-2m: the exponent of v in that monomial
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
TE = montab(n, D + 1);
E = TE.E;
first = TE.first;
nc = first(D + 2) - 1;
[toH, toZ] = nf_blocksub({[0.5, 0.5; 0.5i, -0.5i], [1, -1i; 1, 1i]}, E, first, m, D + 1);
Eb = E(1:nc, :);
shifted = Eb(repmat((1:nc).', m2, 1), :);
v = reshape(ones(nc, 1) * (1:m2), [], 1);
lin = (1:nc * m2).' + (v - 1) * nc * m2;
shifted(lin) = shifted(lin) + 1;
[~, up] = nf_lookup(shifted, E);
T = struct('E', E, 'first', first, 'nc', nc, 'up', reshape(up, nc, m2), ...
           'mult', Eb(:, 1:m2) + 1);
T.tune = tune_tables(n, m, D, Eb);
T.toH = toH;
T.toZ = toZ;
keys = [{key}, keys(1:min(end, 3))];
tables = [{T}, tables(1:min(end, 3))];
end

function TT = tune_tables(n, m, D, Eb)
m2 = 2 * m;
lead = find(cumsum(n) == m2, 1);
nT = [m; n(lead + 1:end)];
ET = montab(nT, D - 1).E;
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
