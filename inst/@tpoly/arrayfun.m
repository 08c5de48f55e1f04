function varargout = arrayfun(f, varargin)
%ARRAYFUN  Apply a function to each entry of a tpoly array (Taylor map).
%   B = arrayfun(f, F) calls f(F(k)) for each entry k of the tpoly array F
%   (in the order of F(:)) and gives the results in an array of F's size:
%   a numeric or logical array when f returns numbers, a tpoly array when
%   it returns single tpoly entries. arrayfun(f, F, G, ...) passes entry k
%   of each argument (tpoly or numeric arrays of one size) to f; with
%   several outputs, [B1, B2] = arrayfun(...) fills one array per output.
%   arrayfun(..., 'UniformOutput', false) gives cell arrays of F's size.
%
%   Example
%     x = tpoly(2, 3);
%     arrayfun(@order, [x; 1 + x])     % [3; 3; 3; 3]
%     arrayfun(@(f) f .^ 2, x)         % the tpoly [x1^2; x2^2]
%
%   See also NUM2CELL, CAT, TPOLY.
  [args, uniform] = split_options(varargin);
  if ~(isa(f, 'function_handle') || ischar(f))
    error('polytrunc:arrayfun:function', ['arrayfun: the first argument must be a function ', ...
          'handle, as arrayfun(@(f) constant(f), F).']);
  end
  if isempty(args)
    error('polytrunc:arrayfun:nargin', 'arrayfun: give the arrays after the function.');
  end
  sz = size(args{1});
  for j = 1:numel(args)
    a = args{j};
    if ~(isa(a, 'tpoly') || isnumeric(a) || islogical(a) || iscell(a)) || ...
       ~isequal(size(a), sz)
      error('polytrunc:arrayfun:operand', ['arrayfun: the arrays must be tpoly, numeric or ', ...
            'cell arrays of one size, here %dx%d.'], sz(1), sz(2));
    end
  end
  nout = max(nargout, 1);
  m = sz(1) * sz(2);
  outs = cell(m, nout);
  in = cell(1, numel(args));
  for k = 1:m
    for j = 1:numel(args)
      a = args{j};
      if isa(a, 'tpoly')
        % Inside the class an index expression is Octave's own; the
        % method gives the entry.
        in{j} = subsref(a, substruct('()', {k}));
      else
        in{j} = a(k);
      end
    end
    [outs{k, :}] = feval(f, in{:});
  end
  varargout = cell(1, nout);
  for i = 1:nout
    if uniform
      varargout{i} = joined(outs(:, i), sz);
    else
      varargout{i} = reshape(outs(:, i), sz);
    end
  end
end

function [args, uniform] = split_options(args)
  uniform = true;
  k = find(cellfun(@ischar, args), 1);
  if isempty(k)
    return
  end
  opts = args(k:end);
  args = args(1:k - 1);
  if mod(numel(opts), 2) ~= 0 || ~strcmpi(opts{1}, 'UniformOutput') || numel(opts) > 2 || ...
     ~isscalar(opts{2}) || ~(islogical(opts{2}) || isnumeric(opts{2}))
    error('polytrunc:arrayfun:option', ['arrayfun: the one option is ''UniformOutput'', ', ...
          'true or false, after the arrays.']);
  end
  uniform = logical(opts{2});
end

function B = joined(vals, sz)
% Single numbers into an array of size sz, or single tpoly entries (and
% numbers among them) into a tpoly array.
  ok = cellfun(@(v) (isnumeric(v) || islogical(v) || isa(v, 'tpoly')) && ...
                        isequal(size(v), [1 1]), vals);
  if ~all(ok)
    error('polytrunc:arrayfun:uniform', ['arrayfun: f must return one number or one tpoly ', ...
          'entry per call; use arrayfun(..., ''UniformOutput'', false) for other values.']);
  end
  if any(cellfun(@(v) isa(v, 'tpoly'), vals))
    B = reshape(catenate(1, vals, 'arrayfun'), sz(1), sz(2));
  elseif isempty(vals)
    B = zeros(sz);
  else
    B = reshape([vals{:}], sz);
  end
end

%!test
%! x = tpoly (2, 3);
%! F = [x, 1 + 2 * x];
%! assert (arrayfun (@(f) constant (f), F), [0 1; 0 1]);
%! G = arrayfun (@(f) f .^ 2, F);
%! assert (size (G), [2 2]);
%! assert (coeffs (G), coeffs (F .^ 2));
%! C = arrayfun (@(f, a) a * f, F, [1 2; 3 4], 'UniformOutput', false);
%! assert (size (C), [2 2]);
%! assert (coeffs (C{2, 1}), coeffs (3 * x(2)));
%!test
%! [a, b] = arrayfun (@(f) deal (order (f), nvars (f)), tpoly (3, 2));
%! assert ([a, b], [2 3; 2 3; 2 3]);
%!error <one number or one tpoly entry> arrayfun (@(f) [f, f], tpoly (2, 1))
%!error <of one size> arrayfun (@(f, a) f, tpoly (2, 1), [1 2 3])
