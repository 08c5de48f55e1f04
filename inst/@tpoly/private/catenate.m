function T = catenate(dim, args, op)
% T = catenate(dim, args, op): the tpoly and numeric arrays of args
% joined along dim, as cat(dim, ...) joins numeric arrays. The entries
% are numbered in each array's own row-by-row order and the numbers are
% joined, so that the shapes are checked and placed by cat itself.
  [T, done] = joined(dim, args, op);
  if done
    return
  end
  found = false;
  for k = 1:numel(args)
    a = args{k};
    if isa(a, 'tpoly')
      if ~found
        T = a;
        ncols = size(a.c, 2);
        found = true;
      else
        % T keeps the smaller order with its coefficients cut to it, so
        % that a third operand pairs with what T really holds.
        [fc, ~, T] = same_variables(T, a, op);
        T.c = fc;
        ncols = size(fc, 2);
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

function [T, done] = joined(dim, args, op)
% The common joins without the checks' cost: tpoly operands of one order
% and the same sub-vectors, and full double arrays, all with the same
% number of columns (dim 1) or rows (dim 2). Anything else is left
% (done false) to the general path and its messages.
  T = [];
  done = false;
  K = numel(args);
  if all(cellfun('isclass', args, 'tpoly'))
    % All tpoly: their fields gathered at once from the struct array.
    s = cellfun(@struct, args, 'UniformOutput', false);
    s = [s{:}];
    ds = [s.d];
    sizes = vertcat(s.sz);
    try
      % n columns of different lengths do not join
      ns = [s.n];
    catch
      return
    end
    if any(ds ~= ds(1)) || any(any(ns ~= ns(:, 1))) || any(sizes(:, 3 - dim) ~= sizes(1, 3 - dim))
      return
    end
    c = vertcat(s.c);
    t = 1;
  else
    cs = cell(K, 1);
    sizes = zeros(K, 2);
    numbers = false(K, 1);
    t = 0;
    for k = 1:K
      a = args{k};
      if isa(a, 'tpoly')
        if t == 0
          t = k;
          d = a.d;
          n = a.n;
        elseif a.d ~= d || numel(a.n) ~= numel(n) || any(a.n ~= n)
          return
        end
        cs{k} = a.c;
        sizes(k, :) = a.sz;
      elseif isa(a, 'double') && ~issparse(a) && ndims(a) == 2
        numbers(k) = true;
        sizes(k, :) = size(a);
      else
        return
      end
    end
    if t == 0 || any(sizes(:, 3 - dim) ~= sizes(1, 3 - dim))
      return
    end
    m = size(args{t}.c, 2);
    for k = find(numbers).'
      cs{k} = constant_rows(args{k}, m, op);
    end
    c = vertcat(cs{:});
  end
  T = args{t};
  if dim == 1 || sizes(1, 1) == 1
    % Arrays of q columns stacked, or rows side by side: in the row-by-row
    % layout their coefficient rows follow one another.
    T.c = c;
  else
    % p rows each: row i of the result takes row i of each operand in turn.
    p = sizes(1, 1);
    first = [0; cumsum(p * sizes(1:end - 1, 2))];
    blocks = cell(1, K);
    for k = 1:K
      blocks{k} = (0:p - 1).' * sizes(k, 2) + (first(k) + 1:first(k) + sizes(k, 2));
    end
    T.c = c(reshape([blocks{:}].', [], 1), :);
  end
  if dim == 1
    T.sz = [sum(sizes(:, 1)), sizes(1, 2)];
  else
    T.sz = [sizes(1, 1), sum(sizes(:, 2))];
  end
  done = true;
end
