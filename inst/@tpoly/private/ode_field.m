function k = ode_field(name, f, t, T, Yc, N, ncols)
  % k = ode_field(name, f, t, T, Yc, N, ncols): the coefficient matrix
  % (N-by-ncols, components in the order dx(:)) of dx = f(t, x) at the
  % state x of coefficients Yc, T the state's template. A numeric dx is a
  % constant; anything else than N derivatives over the state's variables
  % stops with an error saying what f must return.
  T.c = Yc;
  try
    dx = f(t, T);
  catch err
    if ~isempty(strfind(err.message, 'conversion for assignment of')) || ...
       ~isempty(strfind(err.message, 'Conversion to double from tpoly'))
      error(['polytrunc:' name ':assignment'], ['%s: f assigns a tpoly into a numeric ', ...
            'array (as dx = zeros(2, 1); dx(1) = x(2)), which cannot hold it; build the ', ...
            'derivative by concatenation instead, dx = [x(2); -x(1)]. (%s)'], name, err.message);
    end
    rethrow(err);
  end
  if isa(dx, 'tpoly')
    sz = dx.sz;
    if size(dx.c, 1) == N && (sz(1) == 1 || sz(2) == 1) && dx.d == T.d && ...
       numel(dx.n) == numel(T.n) && all(dx.n == T.n)
      k = dx.c;
      return
    end
    if sz(1) * sz(2) ~= N
      size_error(name, N, sz);
    end
    if numel(dx.n) ~= numel(T.n) || any(dx.n ~= T.n) || dx.d < T.d
      error(['polytrunc:' name ':field'], ['%s: f returned a tpoly over other variables or ', ...
            'of a lower order than X0 (sub-vectors [%s ], order %d, not [%s ], %d); build ', ...
            'it from x and from tpoly values over the sub-vectors of X0.'], name, ...
            sprintf(' %d', dx.n), dx.d, sprintf(' %d', T.n), T.d);
    end
    k = dx.c(:, 1:ncols);
    if sz(1) > 1 && sz(2) > 1
      idx = reshape(1:N, sz(2), sz(1)).';
      k = k(idx(:), :);
    end
  elseif isnumeric(dx) && numel(dx) == N
    k = zeros(N, ncols);
    k(:, 1) = double(dx(:));
  else
    size_error(name, N, size(dx));
  end
end

function size_error(name, N, sz)
  error(['polytrunc:' name ':field'], ['%s: f(t, x) must return a column of %d derivatives ', ...
        '(one per component of X0), as dx = [x(2); -x(1)]; it returned a %s array.'], name, N, ...
        sprintf('%dx%d', sz(1), sz(2)));
end
