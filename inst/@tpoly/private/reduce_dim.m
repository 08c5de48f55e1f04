function dim = reduce_dim(F, dim, op, given)
% dim = reduce_dim(F, dim, op, given): the dimension a reduction op of F
% works along, 0 for 'all'; without given (dim not passed) the first
% dimension of F whose size is not 1, as for numbers. Any other dim than a
% positive integer or 'all' is the one error polytrunc:<op>:dim.
  if ~given
    dim = find(F.sz ~= 1, 1);
    if isempty(dim)
      dim = 1;
    end
  elseif ischar(dim) && strcmp(dim, 'all')
    dim = 0;
  elseif ~isnumeric(dim) || ~isscalar(dim) || ~isreal(dim) || ~isfinite(dim) || dim < 1 || ...
         dim ~= fix(dim)
    error(['polytrunc:' op ':dim'], ['%s: the dimension must be a positive integer, as in ', ...
          '%s(F, 2), or ''all''.'], op, op);
  end
end
