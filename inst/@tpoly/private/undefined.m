function undefined(name, why, instead)
% undefined(name, why, instead): the error of a function that has no
% meaning for truncated series, named by the function the user called.
  error(['polytrunc:' name ':undefined'], '%s: %s; %s.', name, why, instead);
end
