function ode_field_failed(name, err)
% ode_field_failed(name, err): the error err raised inside f passed on
% unchanged, except the failed assignment of a tpoly into a numeric
% array, which gets the fix named.
  if ~isempty(strfind(err.message, 'conversion for assignment of')) || ...
     ~isempty(strfind(err.message, 'Conversion to double from tpoly'))
    error(['polytrunc:' name ':assignment'], ['%s: f assigns a tpoly into a numeric ', ...
          'array (as dx = zeros(2, 1); dx(1) = x(2)), which cannot hold it; build the ', ...
          'derivative by concatenation instead, dx = [x(2); -x(1)]. (%s)'], name, err.message);
  end
  rethrow(err);
end
