function operand_error(v, op)
% operand_error(v, op): the one error, named after op, for an operand v
% that is neither a tpoly nor a full numeric array of two dimensions.
  if issparse(v)
    what = 'sparse matrix; make it full with full(A)';
  elseif ischar(v)
    what = 'char array; characters are not numbers here (use double(s) for their codes)';
  elseif ndims(v) > 2 && (isnumeric(v) || islogical(v))
    what = sprintf('%d-dimensional array; tpoly arrays have two dimensions', ndims(v));
  else
    what = class(v);
  end
  error(['polytrunc:' op ':operand'], ['%s: a tpoly mixes only with tpoly values and full ', ...
        'numeric arrays of two dimensions (constants), not with a %s.'], op, what);
end
