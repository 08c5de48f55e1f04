function T = catenate(dim, args, op)
  % T = catenate(dim, args, op): the tpoly and numeric arrays of args
  % joined along dim, as cat(dim, ...) joins numeric arrays. The entries
  % are numbered in each array's own row-by-row order and the numbers are
  % joined, so that the shapes are checked and placed by cat itself.
  T = [];
  for k = 1:numel(args)
    a = args{k};
    if isa(a, 'tpoly')
      if isempty(T)
        T = a;
        ncols = size(a.c, 2);
      else
        [~, c, T] = same_variables(T, a, op);
        ncols = min(ncols, size(c, 2));
      end
    end
  end
  blocks = cell(1, numel(args));
  cs = cell(numel(args), 1);
  first = 0;
  for k = 1:numel(args)
    a = args{k};
    if isa(a, 'tpoly')
      sz = a.sz;
      cs{k} = a.c;
    else
      if ~(isnumeric(a) || islogical(a)) || ndims(a) > 2 || issparse(a)
        error('polytrunc:operand', ['%s: a tpoly joins only with tpoly values and full ', ...
              'numeric arrays (constants), not with a %s.'], op, class(a));
      end
      sz = size(a);
      cs{k} = zeros(numel(a), 1);
      cs{k}(:, 1) = reshape(double(a).', [], 1);
    end
    m = sz(1) * sz(2);
    blocks{k} = reshape(first + (1:m), sz(2), sz(1)).';
    first = first + m;
  end
  for k = 1:numel(args)
    if size(cs{k}, 2) > ncols
      cs{k} = cs{k}(:, 1:ncols);
    elseif size(cs{k}, 2) < ncols
      cs{k}(:, ncols) = 0;
    end
  end
  try
    idx = cat(dim, blocks{:});
  catch
    error('polytrunc:cat', ['%s: the arrays do not fit together; for [A, B] give them the ', ...
          'same number of rows, for [A; B] the same number of columns.'], op);
  end
  c = vertcat(cs{:});
  T.c = c(reshape(idx.', [], 1), :);
  T.sz = size(idx);
end
