function o = ode_options(name, opts, N, span)
% o = ode_options(name, opts, N, span): the options of odeset that the
% jet solvers use, checked, with MATLAB's defaults (RelTol 1e-3, AbsTol
% 1e-6, MaxStep a tenth of the span), and opts.JetNorm. Options that
% would change the meaning of the result and are not supported stop
% with an error rather than being ignored.
  if isempty(opts)
    opts = struct();
  end
  if ~isstruct(opts) || numel(opts) ~= 1
    error(['polytrunc:' name ':options'], ['%s: the options must be one struct from odeset, ', ...
          'as odeset(''RelTol'', 1e-10).'], name);
  end
  id = ['polytrunc:' name ':options'];
  o.rtol = field(opts, 'RelTol', 1e-3);
  if ~isnumeric(o.rtol) || ~isscalar(o.rtol) || ~isreal(o.rtol) || ~(o.rtol >= 100 * eps) || ...
     ~isfinite(o.rtol)
    error(id, '%s: RelTol must be one number of at least 100*eps (2.2e-14).', name);
  end
  o.atol = field(opts, 'AbsTol', 1e-6);
  if ~isnumeric(o.atol) || ~isreal(o.atol) || ~(numel(o.atol) == 1 || numel(o.atol) == N) || ...
     any(~(o.atol > 0)) || any(~isfinite(o.atol))
    error(id, ['%s: AbsTol must be a positive number or a vector of %d positive numbers ', ...
          '(one per component of X0).'], name, N);
  end
  o.atol = double(o.atol(:)) .* ones(N, 1);
  o.hmax = field(opts, 'MaxStep', span / 10);
  if ~isnumeric(o.hmax) || ~isscalar(o.hmax) || ~(o.hmax > 0)
    error(id, '%s: MaxStep must be one positive number.', name);
  end
  o.h0 = field(opts, 'InitialStep', []);
  if ~isempty(o.h0) && (~isnumeric(o.h0) || ~isscalar(o.h0) || ~(o.h0 > 0) || ~isfinite(o.h0))
    error(id, '%s: InitialStep must be one positive number.', name);
  end
  o.events = field(opts, 'Events', []);
  if ischar(o.events)
    o.events = str2func(o.events);
  end
  if ~isempty(o.events) && ~isa(o.events, 'function_handle')
    error(id, '%s: Events must be a function handle, @(t, x) ... returning [value, isterminal, direction].', name);
  end
  refine = field(opts, 'Refine', []);
  if ~isempty(refine) && ~isequal(refine, 1)
    error(['polytrunc:' name ':refine'], ['%s: Refine is not supported on a tpoly state: ', ...
          'with [t0 tf] the maps come at every step; give the output times as tspan = ', ...
          '[t0 t1 ... tf] for maps in between.'], name);
  end
  unsupported = {'Mass', 'NonNegative', 'OutputFcn', 'Jacobian'};
  for k = 1:numel(unsupported)
    if ~isempty(field(opts, unsupported{k}, []))
      error(id, '%s: the option %s is not supported on a tpoly state; remove it from the options.', ...
            name, unsupported{k});
    end
  end
  if strcmpi(field(opts, 'NormControl', 'off'), 'on')
    error(id, ['%s: NormControl is not supported on a tpoly state; choose the norm of the ', ...
          'jet with opts.JetNorm (''degree'', ''domain'', ''orbit'' or a radius).'], name);
  end
  jn = field(opts, 'JetNorm', 'degree');
  o.radius = [];
  if ischar(jn) && any(strcmpi(jn, {'degree', 'domain', 'orbit'}))
    o.jetnorm = lower(jn);
  elseif isnumeric(jn) && isscalar(jn) && isreal(jn) && jn > 0 && isfinite(jn)
    o.jetnorm = 'radius';
    o.radius = double(jn);
  else
    error(id, ['%s: opts.JetNorm must be ''degree'', ''domain'', ''orbit'' or the radius of the ', ...
          'deviations, a positive number.'], name);
  end
end

function v = field(opts, name, default)
  if isfield(opts, name) && ~isempty(opts.(name))
    v = opts.(name);
  else
    v = default;
  end
end
