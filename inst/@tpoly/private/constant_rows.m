function [c, sz] = constant_rows(v, ncols, op)
  % [c, sz] = constant_rows(v, ncols, op): the numeric array v as the
  % coefficient rows (ncols columns) of constant entries, row by row, and
  % its size; one error for anything else.
  if ~(isnumeric(v) || islogical(v)) || ndims(v) > 2 || issparse(v)
    error('polytrunc:operand', ['%s: a tpoly mixes only with tpoly values and full numeric ', ...
          'arrays (constants), not with a %s.'], op, class(v));
  end
  sz = size(v);
  v = double(v);
  c = zeros(numel(v), ncols);
  c(:, 1) = reshape(v.', [], 1);
end

