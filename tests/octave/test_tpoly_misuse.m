function test_tpoly_misuse(varargin)
  % Every public method of the tpoly class (the files of the class folder,
  % not its private functions) called with bad arguments: each argument of
  % a valid call replaced in turn by a value of a wrong class, a wrong
  % shape or a non-finite number, and the call with one argument too many
  % and one too few. Every error raised must carry an identifier starting
  % with 'polytrunc:'; each call that ends otherwise is printed with its
  % identifier and message. test_tpoly_misuse('verbose') also lists the bad
  % calls that were accepted without an error.
  %
  % Left out: the arguments the host's indexing protocol passes itself
  % (host_argument), and the count of arguments of operators and built-in
  % overloads, which the host checks as for the built-in (fixed_arity).
  verbose = nargin > 0 && strcmp(varargin{1}, 'verbose');
  folder = fileparts(which('tpoly'));
  if isempty(folder)
    error('test_tpoly_misuse:missing', 'the @tpoly class folder is not on the path');
  end
  files = dir(fullfile(folder, '*.m'));
  names = sort(strrep({files.name}, '.m', ''));
  bad = bad_values();
  offending = {};
  accepted = {};
  calls = 0;
  for m = 1:numel(names)
    name = names{m};
    for t = templates(name)
      args = t{1};
      for k = 1:numel(args)
        for b = 1:size(bad, 1)
          trial = args;
          trial{k} = bad{b, 1};
          if ~reaches_class(name, trial) || host_argument(name, k)
            continue
          end
          [offending, accepted] = attempt(name, trial, k, bad{b, 2}, offending, accepted);
          calls = calls + 1;
        end
      end
      if ~variadic(name) && ~fixed_arity(name)
        [offending, accepted] = attempt(name, [args, {args{end}}], numel(args) + 1, ...
                                        'one argument too many', offending, accepted);
        calls = calls + 1;
      end
      if numel(args) > 1 && reaches_class(name, args(1:end - 1)) && ~fixed_arity(name)
        [offending, accepted] = attempt(name, args(1:end - 1), 0, 'one argument too few', ...
                                        offending, accepted);
        calls = calls + 1;
      end
    end
  end
  if verbose
    fprintf('Accepted without an error (%d):\n', numel(accepted));
    fprintf('  %s\n', accepted{:});
  end
  fprintf('%d misuse calls of %d methods, %d without a polytrunc: identifier\n', calls, ...
          numel(names), numel(offending));
  if ~isempty(offending)
    fprintf('  %s\n', offending{:});
    error('test_tpoly_misuse:identifiers', ['%d misuse calls end in an error without a ', ...
          'polytrunc: identifier (listed above)'], numel(offending));
  end
end

function [offending, accepted] = attempt(name, args, k, what, offending, accepted)
  call = describe(name, args, k, what);
  try
    evalc('feval(name, args{:});');
  catch err
    if ~strncmp(err.identifier, 'polytrunc:', 10)
      msg = strrep(err.message, sprintf('\n'), ' ');
      offending{end + 1} = sprintf('%s  ->  [%s] %s', call, err.identifier, ...
                                   msg(1:min(end, 120)));
    end
    return
  end
  accepted{end + 1} = call;
end

function bad = bad_values()
  % A wrong class, a wrong shape or a non-finite number, with a label.
  bad = {
    {1},             'a cell';
    struct(),        'a struct';
    @sin,            'a function handle';
    'a',             'a char';
    true,            'a logical';
    NaN,             'NaN';
    Inf,             'Inf';
    -1,              '-1';
    2.5,             '2.5';
    [],              '[]';
    ones(3, 3),      'a 3x3 matrix';
    zeros(2, 2, 2),  'a 2x2x2 array';
    1i,              '1i';
  };
end

function list = templates(name)
  % Valid calls of each method, one cell of arguments each.
  x = tpoly(2, 3);
  y = tpoly([2; 1], 2);
  A = [1 + x(1), x(2); 2 * x(2), 3 + x(1)];
  G = [x(2); -x(1)];
  S = struct('type', '()', 'subs', {{1}});
  switch name
    case 'tpoly'
      list = {{2, 3}, {ones(2, 10), 2, 3}, {ones(2, 10), 2, 3, [2 1]}};
    case {'plus', 'minus', 'times', 'rdivide', 'eq', 'ne', 'lt', 'gt', 'le', 'ge', 'and', ...
          'or', 'xor', 'horzcat', 'vertcat', 'isequal', 'max', 'min', 'mod', 'rem', ...
          'liebracket', 'lie', 'compose', 'poisson'}
      list = {{x, x}, {x, 2}};
    case 'power'
      list = {{x, 2}, {1 + x, x}};
    case 'mpower'
      list = {{A, 2}};
    case 'mtimes'
      list = {{x.', x}, {[1 2], x}};
    case {'mldivide'}
      list = {{A, x}, {[1 2; 3 4], x}};
    case {'mrdivide'}
      list = {{x.', A}, {x, 2}};
    case {'det', 'trace', 'inv'}
      list = {{A}};
    case {'sqrt', 'log', 'norm', 'acos', 'asin'}
      list = {{0.5 + x}};
    case 'coeff'
      list = {{x, [1 0]}};
    case 'setcoeff'
      list = {{x, [1 0], 2}};
    case {'evaluate', 'translate'}
      list = {{x, [0.1; 0.2]}};
    case {'deriv', 'integ'}
      list = {{x, 1}};
    case 'flow'
      list = {{G, 0.5}, {G, 0.5, x(1)}};
    case 'truncate'
      list = {{x, 1}};
    case 'reshape'
      list = {{x, 1, 2}, {x, [1 2]}};
    case 'repmat'
      list = {{x, 1, 2}, {x, [2 1]}};
    case 'cat'
      list = {{1, x, x}};
    case 'size'
      list = {{x, 1}};
    case 'end'
      list = {{x, 1, 1}};
    case 'subsref'
      list = {{x, S}};
    case 'subsasgn'
      list = {{x, S, x(2)}};
    case 'char'
      list = {{x, {'a', 'b'}, 1e-12}, {x, 1e-12}};
    case 'disp'
      list = {{x, 1e-12}};
    case {'sum', 'prod'}
      list = {{x, 1}};
    case 'part'
      list = {{x, 1}, {x, [1 2]}};
    case 'chop'
      list = {{x, 1e-12}};
    case 'cnorm'
      list = {{x, 'deg'}};
    case 'hamfield'
      list = {{x(1) .* x(2), 1}};
    case 'issymplectic'
      list = {{x, 1e-12}};
    case 'mapinv'
      list = {{x}, {y}};
    case 'colon'
      list = {{x(1), 3}};
    otherwise
      list = {{x}};
  end
end

function tf = reaches_class(name, args)
  % A call reaches a method only with a tpoly among its arguments; the
  % constructor is reached by name.
  tf = strcmp(name, 'tpoly');
  for k = 1:numel(args)
    tf = tf || isa(args{k}, 'tpoly');
  end
end

function tf = host_argument(name, k)
  % subsref, subsasgn and end are the host's indexing protocol: past the
  % object, their arguments are always the index records and counts the
  % host itself builds, never a user's value.
  tf = k > 1 && any(strcmp(name, {'subsref', 'subsasgn', 'end'}));
end

function tf = fixed_arity(name)
  % Operators, indexing, loadobj (which load calls with the object read)
  % and the overloads of built-in functions of one argument keep the
  % built-in's own calling form: a call with another
  % number of arguments is refused by the host before any method runs,
  % exactly as for the built-in (Octave:invalid-fun-call), and the
  % operator syntax cannot produce one. Checking the count inside them
  % would cost every call on the hottest paths of the type.
  tf = any(strcmp(name, {'plus', 'minus', 'times', 'rdivide', 'ldivide', 'mtimes', 'mrdivide', ...
                         'mldivide', 'power', 'mpower', 'uminus', 'uplus', 'transpose', ...
                         'ctranspose', 'eq', 'ne', 'lt', 'gt', 'le', 'ge', 'and', 'or', 'not', ...
                         'xor', 'colon', 'subsref', 'subsasgn', 'end', 'numel', 'display', ...
                         'exp', 'log', 'sqrt', 'sin', 'cos', 'tan', 'sinh', 'cosh', 'tanh', ...
                         'asin', 'acos', 'atan', 'real', 'imag', 'conj', 'isreal', 'isempty', ...
                         'length', 'ndims', 'abs', 'sign', 'floor', 'ceil', 'round', 'fix', ...
                         'double', 'single', 'logical', 'loadobj'}));
end

function tf = variadic(name)
  tf = any(strcmp(name, {'horzcat', 'vertcat', 'cat', 'isequal', 'reshape', 'repmat', 'size'}));
end

function s = describe(name, args, k, what)
  parts = cell(1, numel(args));
  for j = 1:numel(args)
    parts{j} = brief(args{j});
  end
  s = sprintf('%s(%s)', name, strjoin(parts, ', '));
  if k > 0
    s = sprintf('%s  [argument %d: %s]', s, k, what);
  else
    s = sprintf('%s  [%s]', s, what);
  end
end

function t = brief(v)
  if isa(v, 'tpoly')
    sz = size(v);
    t = sprintf('<%dx%d tpoly>', sz(1), sz(2));
  elseif ischar(v)
    t = ['''' v ''''];
  elseif isnumeric(v) && ndims(v) == 2 && numel(v) <= 4
    t = mat2str(v);
  elseif islogical(v) && isscalar(v)
    t = mat2str(v);
  else
    sz = size(v);
    t = sprintf('<%s %s>', strjoin(arrayfun(@num2str, sz, 'UniformOutput', false), 'x'), ...
                class(v));
  end
end
