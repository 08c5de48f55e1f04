function call_outputs(nout, fn, varargin)
  % call_outputs(nout, fn, ...): calls fn(...) asking for nout outputs, for
  % the tests of a plug-in's output count.
  out = cell(1, nout);
  [out{:}] = fn(varargin{:});
end
