function T = catenate(dim, args, op)
  % T = catenate(dim, args, op): the tpoly and numeric arrays of args
  % joined along dim, as cat(dim, ...) joins numeric arrays. The entries
  % are numbered in each array's own row-by-row order and the numbers are
  % joined, so that the shapes are checked and placed by cat itself.
  found = false;
  for k = 1:numel(args)
    a = args{k};
    if isa(a, 'tpoly')
      if ~found
        T = a;
        ncols = size(a.c, 2);
        found = true;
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
      cs{k} = a.c(:, 1:ncols);
    else
      [cs{k}, sz] = constant_rows(a, ncols, op);
    end
    m = sz(1) * sz(2);
    blocks{k} = (0:sz(1) - 1).' * sz(2) + (first + 1:first + sz(2));
    first = first + m;
  end
  try
    idx = cat(dim, blocks{:});
  catch
    error(['polytrunc:' op ':shape'], ['%s: the arrays do not fit together; for [A, B] ', ...
          'give them the same number of rows, for [A; B] the same number of columns.'], op);
  end
  c = vertcat(cs{:});
  T.c = c(reshape(idx.', [], 1), :);
  T.sz = size(idx);
end
