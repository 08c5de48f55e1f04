function test_complex_growth()
  % Every polynomial plug-in called 1e5 times with a complex f (and with
  % complex size matrices and degree ranges, which the frame reads too, and
  % ranges such as 1:3) must not grow the process: Octave's MEX layer loses a
  % block per call when the columns of a complex array or of a range are
  % asked for before its data, about 8 MB here.
  % The resident size is read from /proc before and after, after a warm-up
  % that lets the interpreter settle.
  if ~ exist('/proc/self/status', 'file')
    fprintf('test_complex_growth: no /proc/self/status, skipped\n');
    return;
  end
  calls = 1e5;
  limit = 1024;  % kB
  f = [1+2i 3 4];
  g = [1 2 3; 4 5 6];
  cases = {
    'pows', @() pows([1+2i; 3], 2, [0 1]);
    'pows, complex n and d', @() pows([1+2i; 3], complex(2), complex([0 1]));
    'polprod', @() polprod(f, [1 1 2], [0 1], [1 2 3], [1 2], [0 1], [0 2]);
    'polprod, complex g', @() polprod(f, [1 1 2], [0 1], 1i * [1 2 3], [1 2], [0 1], [0 2]);
    'gradmat', @() gradmat(f, [1 2], [0 1], 2, [0 0]);
    'liedv', @() liedv(f, [1 2], [0 1], g, [2 2], [0 1], [0 1]);
    'subst', @() subst(f, [1 2], [0 1], g, [2 2], [0 1], [0 1]);
    'subst, complex g', @() subst(f, [1 2], [0 1], 1i * g, [2 2], [0 1], [0 1]);
    'subst, complex nf', @() subst(f, complex([1 2]), [0 1], g, [2 2], [0 1], [0 1]);
    'polprod, ranges', @() polprod(1:3, [1 1 2], 0:1, 1:3, [1 2], 0:1, [0 2]);
    'pows, ranges', @() pows((1:2)', 2, 0:1);
    'tpolymul', @() tpolymul(f, [1 2 3], 2, 1);
    'tpolymul, complex g', @() tpolymul([1 2 3], 1i * [1 2 3], 2, 1);
  };
  for k = 1:size(cases, 1)
    call = cases{k, 2};
    for j = 1:1000
      call();
    end
    before = resident_kb();
    for j = 1:calls
      call();
    end
    grown = resident_kb() - before;
    if grown >= limit
      error('test_complex_growth:grown', '%s: the process grew by %d kB over %d calls', ...
            cases{k, 1}, grown, calls);
    end
  end
end
