function tpoly_join_octave_bench(runs, folders)
  % tpoly_join_octave_bench([runs[, folders]]): joining tpoly values and assigning one
  % entry, end to end in Octave, each against the host's floor measured in
  % the same run: an empty m-file function call made from inside a
  % function (median over the runs, default 7, of batches of calls; each
  % operation's batches alternate with the floor's, so that load on the
  % machine falls on both alike). The values are single entries of a
  % 2-variable order-8 jet, as in the field function of an ODE on a jet:
  %   [a; b], [a; b; c; d], [a, b]   joins of 1x1 tpoly values;
  %   [a; 0]                         a number mixed in as a constant;
  %   [x(2); -sin(x(1))]             the whole field function of the
  %                                  pendulum (indexing and sin included),
  %                                  and its parts x(2), -sin(x(1));
  %   F(k) = G                       one entry of a 2x1 tpoly replaced.
  % The ratio is operation / floor; the target, where one is set, beside it.
  % Run with build/mex (plug-ins and the class folder) on the path:
  %   octave-cli --eval "addpath('build/mex'); addpath('bench'); tpoly_join_octave_bench"
  % With folders, a cell of folders each holding the plug-ins and a class
  % folder (two builds, say), each is put on the path in turn, twice over,
  % and measured in the same run.
  if nargin < 1
    runs = 7;
  end
  if nargin >= 2
    for pass = 1:2
      for k = 1:numel(folders)
        addpath(folders{k});
        clear functions;
        fprintf('%s (pass %d)\n', folders{k}, pass);
        tpoly_join_octave_bench(runs);
        rmpath(folders{k});
      end
    end
    return
  end
  rand('seed', 11);
  N = 2;
  D = 8;
  m = ntrmsum(N, 0, D);
  x = tpoly(N, D);
  a = tpoly(rand(1, m) - 0.5, N, D);
  b = tpoly(rand(1, m) - 0.5, N, D);
  c = tpoly(rand(1, m) - 0.5, N, D);
  d = tpoly(rand(1, m) - 0.5, N, D);
  v = struct('a', a, 'b', b, 'c', c, 'd', d, 'x', x, 'F', [a; b]);
  batch = 500;
  cases = {
    '[a; b]',             3;
    '[a; b; c; d]',       NaN;
    '[a, b]',             NaN;
    '[a; 0]',             NaN;
    '[x(2); -sin(x(1))]', NaN;
    'x(2)',               NaN;
    '-sin(x(1))',         NaN;
    'F(k) = G',           NaN;
  };
  fprintf('%d variables, order %d; floor: an empty m-file function called from a function\n', ...
          N, D);
  fprintf('%-22s %10s %10s %8s %8s\n', 'operation', 'op us', 'floor us', 'ratio', 'target');
  for k = 1:size(cases, 1)
    timed(cases{k, 1}, 1, v);
    timed('floor', 1, v);
    t = zeros(runs, 1);
    tf = zeros(runs, 1);
    for r = 1:runs
      t(r) = timed(cases{k, 1}, batch, v);
      tf(r) = timed('floor', batch, v);
    end
    t = median(t);
    tf = median(tf);
    if isnan(cases{k, 2})
      target = '-';
    else
      target = sprintf('<= %g', cases{k, 2});
    end
    fprintf('%-22s %10.2f %10.2f %8.2f %8s\n', cases{k, 1}, 1e6 * t, 1e6 * tf, t / tf, target);
  end
end

function t = timed(what, batch, v)
  % Time per statement of a batch written out as a loop of its own (no
  % handle between the loop and the statement), the loop's own cost taken
  % off.
  a = v.a;
  b = v.b;
  c = v.c;
  d = v.d;
  x = v.x;
  F = v.F;
  tic;
  for j = 1:batch
  end
  t0 = toc;
  switch what
    case 'floor'
      tic;
      for j = 1:batch
        y = empty_call(a);
      end
    case '[a; b]'
      tic;
      for j = 1:batch
        y = [a; b];
      end
    case '[a; b; c; d]'
      tic;
      for j = 1:batch
        y = [a; b; c; d];
      end
    case '[a, b]'
      tic;
      for j = 1:batch
        y = [a, b];
      end
    case '[a; 0]'
      tic;
      for j = 1:batch
        y = [a; 0];
      end
    case '[x(2); -sin(x(1))]'
      tic;
      for j = 1:batch
        y = [x(2); -sin(x(1))];
      end
    case 'x(2)'
      tic;
      for j = 1:batch
        y = x(2);
      end
    case '-sin(x(1))'
      tic;
      for j = 1:batch
        y = -sin(x(1));
      end
    case 'F(k) = G'
      tic;
      for j = 1:batch
        F(2) = c;
      end
      y = F;
  end
  t = (toc - t0) / batch;
  if isempty(y)
    error('tpoly_join_octave_bench: no result');
  end
end

function y = empty_call(x)
  y = x;
end
