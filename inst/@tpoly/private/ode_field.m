function k = ode_field(name, f, t, T, Yc, N, ncols)
% k = ode_field(name, f, t, T, Yc, N, ncols): the coefficient matrix
% (N-by-ncols, components in the order dx(:)) of dx = f(t, x) at the
% state x of coefficients Yc, T the state's template.
  T.c = Yc;
  try
    dx = f(t, T);
  catch failure
    ode_field_failed(name, failure);
  end
  k = ode_field_value(name, dx, T, N, ncols);
end
