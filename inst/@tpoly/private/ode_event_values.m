function [v, term, dirn, vc] = ode_event_values(name, g, t, T, Yc)
% [v, term, dirn, vc] = ode_event_values(name, g, t, T, Yc): the event
% function g at time t (a number or a tpoly) and the state of
% coefficients Yc over T's variables: v the values on the reference
% orbit (the constant parts), term and dirn its isterminal and direction
% as columns of the same length, vc the coefficient rows of the values
% (in the order value(:)) when Yc is a whole jet.
  T.c = Yc;
  if size(Yc, 2) == 1
    T = with_order(T, 0);
  end
  [value, term, dirn] = g(t, T);
  if isa(value, 'tpoly')
    vc = column_major(value);
    if size(vc, 2) < size(Yc, 2)
      error(['polytrunc:' name ':events'], ['%s: the event function returned a value of ', ...
            'a lower order than the state; build it from x and t.'], name);
    end
    vc = vc(:, 1:size(Yc, 2));
  elseif isnumeric(value)
    vc = zeros(numel(value), size(Yc, 2));
    vc(:, 1) = double(value(:));
  else
    error(['polytrunc:' name ':events'], ['%s: the event function must return [value, ', ...
          'isterminal, direction] with value numbers or a tpoly.'], name);
  end
  v = real(vc(:, 1));
  m = numel(v);
  term = expand(name, term, m, 'isterminal');
  dirn = expand(name, dirn, m, 'direction');
end

function a = expand(name, a, m, what)
  if isempty(a)
    a = zeros(m, 1);
  end
  if ~isnumeric(a) && ~islogical(a) || ~(numel(a) == m || numel(a) == 1)
    error(['polytrunc:' name ':events'], ['%s: the event function''s %s must have one ', ...
          'entry per event value (%d).'], name, what, m);
  end
  a = double(a(:)) .* ones(m, 1);
end
