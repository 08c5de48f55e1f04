function [c, sz] = constant_rows(v, ncols, op)
% [c, sz] = constant_rows(v, ncols, op): the numeric array v as the
% coefficient rows (ncols columns) of constant entries, row by row, and
% its size; one error, named after op, for anything else. Logical
% values count as numbers, as in arithmetic on numbers; characters do
% not (x + 'a' would add a character code).
  if ~(isnumeric(v) || islogical(v)) || ndims(v) > 2 || issparse(v)
    operand_error(v, op);
  end
  sz = size(v);
  v = double(v);
  c = zeros(numel(v), ncols);
  c(:, 1) = reshape(v.', [], 1);
end
