function arity(name, n, lo, hi, usage)
% arity(name, n, lo, hi, usage): one error unless the call of the public
% function name had lo..hi arguments; usage shows the calls that work.
  if n < lo || n > hi
    error(['polytrunc:' name ':nargin'], '%s: called with %d arguments; call %s.', name, n, usage);
  end
end
