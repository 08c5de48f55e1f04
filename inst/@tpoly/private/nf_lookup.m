function [ok, at] = nf_lookup(E, table)
% NF_LOOKUP  Rows of the exponent table that equal the rows of E.
%   [ok, at] = nf_lookup(E, table): ok(r) true where row r of E is a row of
%   table, at(r) its index there (0 elsewhere). Exponents below 64 take 6
%   bits each, so up to 8 variables pack exactly into one double per row.
  N = size(table, 2);
  if isempty(E)
    ok = false(0, 1);
    at = zeros(0, 1);
    return;
  end
  if N <= 8
    w = 64 .^ (0:N - 1).';
    [ok, at] = ismember(E * w, table * w);
  else
    [ok, at] = ismember(E, table, 'rows');
  end
end
