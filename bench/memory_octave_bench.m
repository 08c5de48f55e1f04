function memory_octave_bench()
  % memory_octave_bench: the peak memory of one large call of pows and of
  % each map function, against the size of its output. The process's peak
  % resident size is reset before each call (/proc/self/clear_refs) and read
  % after it (VmHWM); the growth over the resident size before the call,
  % divided by the output's bytes, is printed: about 1 means the output
  % alone, 2 the output and one work array (or Octave's copy of the output).
  % Run with build/mex on the path (Linux only):
  %   octave-cli --eval "addpath('build/mex'); addpath('bench'); memory_octave_bench"
  rand('seed', 7);
  n = 6;
  x7 = rand(7, 1) - 0.5;
  cases = {
    'pows, one sub-vector', @() pows(x7, 7, [0 30]);
    'pows, two sub-vectors', @() pows(x7, [3; 4], [0 30]);
    'pows, one sub-vector, complex', @() pows(x7 + 1i * x7, 7, [0 27]);
    'pows, two sub-vectors, complex', @() pows(x7 + 1i * x7, [3; 4], [0 27]);
    'polprod, constant f', @() polprod(rand(100, 1), [100 1 0], 0, rand(1, ntrmsum(n, [0 16])), [1 n], [0 16], [0 16]);
    'gradmat', @() gradmat(rand(10, ntrmsum(n, [0 16])), [10 n], [0 16], n, [0 15]);
    'liedv, linear f', @() liedv(rand(100, n), [100 n], 1, rand(n, ntrmsum(n, [0 16])), [n n], [0 16], [0 16]);
    'subst, linear f', @() subst(rand(100, n), [100 n], 1, rand(n, ntrmsum(n, [0 16])), [n n], [0 16], [0 16]);
  };
  fprintf('%-34s %12s %12s %8s\n', 'call', 'output MB', 'peak MB', 'ratio');
  for k = 1:size(cases, 1)
    call = cases{k, 2};
    h = call();  % loads the plug-in and fills its count cache
    clear h;
    resetpeak();
    before = status_kb('VmRSS');
    h = call();
    peak = (status_kb('VmHWM') - before) * 1024;
    out = numel(h) * 8 * (1 + iscomplex(h));
    fprintf('%-34s %12.1f %12.1f %8.2f\n', cases{k, 1}, out / 2^20, peak / 2^20, peak / out);
    clear h;
  end
end

function resetpeak()
  fid = fopen('/proc/self/clear_refs', 'w');
  fprintf(fid, '5');
  fclose(fid);
end

function kb = status_kb(field)
  t = regexp(fileread('/proc/self/status'), [field ':\s*(\d+)'], 'tokens');
  kb = str2double(t{1}{1});
end
