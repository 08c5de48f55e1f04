function k = ode_field_value(name, dx, T, N, ncols)
% k = ode_field_value(name, dx, T, N, ncols): the coefficient matrix
% (N-by-ncols, components in the order dx(:)) of the value dx that f
% returned at a state over T's variables. A numeric dx is a constant;
% anything else than N derivatives over the state's variables stops
% with an error saying what f must return.
  if isa(dx, 'tpoly')
    sz = dx.sz;
    if sz(1) * sz(2) ~= N
      size_error(name, N, sz);
    end
    if numel(dx.n) ~= numel(T.n) || any(dx.n ~= T.n) || dx.d < T.d
      error(['polytrunc:' name ':field'], ['%s: f returned a tpoly over other variables or ', ...
            'of a lower order than X0 (sub-vectors [%s ], order %d, not [%s ], %d); build ', ...
            'it from x and from tpoly values over the sub-vectors of X0.'], name, ...
            sprintf(' %d', dx.n), dx.d, sprintf(' %d', T.n), T.d);
    end
    k = column_major(dx);
    k = k(:, 1:ncols);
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
