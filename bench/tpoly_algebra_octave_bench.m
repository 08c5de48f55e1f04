function tpoly_algebra_octave_bench(runs, tables)
  % tpoly_algebra_octave_bench([runs[, tables]]): arithmetic and elementary functions
  % of the tpoly class end to end in Octave, each against the plug-in calls
  % it makes, made directly with the same arguments in the same run
  % (median over the runs, default 7, of batches of calls; the operation
  % and its baseline batches alternate, so that load on the machine falls
  % on both alike; the cost of calling an empty anonymous function is
  % taken off both). The ratio is operation / its plug-in calls.
  %   small  2 variables, order 3, single entries (and a 2x2 * 2x1 product);
  %   large  6 variables, order 8, 6 components (and a 6x6 * 6x1 product).
  % + and - make no plug-in call: their time is shown against one bare
  % small polprod instead. The series functions are timed against the
  % products of Horner's rule made directly, each taking the result of the
  % last, as they do. The lines "tpolymul in a function" and "order(F),
  % tpolymul" show what the call costs inside a function, or after a
  % trivial method: the floor of any layer written in the language.
  % The first table sets each operation on a small map against the floor
  % of the host, measured in the same run: an empty m-file function called
  % from inside a function (for indexing, + and -), the bare plug-in call
  % the operation makes (.*, * and compose), one bare tpolymul call (the
  % elementary functions); each ratio is printed with its target. The
  % column 'unchecked' times the same operation on a class written for the
  % run, with the tpoly fields and methods that do the work and check
  % nothing (indexing a vector, operands alike): the least any method of
  % the class can cost on this host, and its ratio to the floor.
  % tables = 'floors' prints the first table only.
  % Run with build/mex (plug-ins and the class folder) on the path:
  %   octave-cli --eval "addpath('build/mex'); addpath('bench'); tpoly_algebra_octave_bench"
  if nargin < 1
    runs = 7;
  end
  rand('seed', 7);
  bench_floors(runs);
  if nargin > 1 && strcmp(tables, 'floors')
    return
  end
  fprintf('%-24s %10s %10s %7s %9s  %s\n', 'operation', 'op us', 'calls us', 'ratio', 'extra us', ...
          'plug-in calls');
  bench_map('small', 2, 3, 1, 400, runs);
  bench_map('large', 6, 8, 6, 10, runs);
end

function bench_map(label, N, D, K, batch, runs)
  m = ntrmsum(N, 0, D);
  fc = rand(K, m) - 0.5;
  gc = rand(K, m) - 0.5;
  fc(:, 1) = 1 + rand(K, 1);
  gc(:, 1) = 1 + rand(K, 1);
  F = tpoly(fc, N, D);
  G = tpoly(gc, N, D);
  prods = @(k) @() repeat_tpolymul(fc, gc, N, D, k);
  R = fc;
  R(:, 1) = 0;
  horner = @() horner_calls(R, N, D);
  single = @() tpolymul(fc, gc, N, D);
  sm = [K K N];
  A = tpoly(rand(K * K, m) - 0.5, N, D, [K K]);
  ac = coeffs(A);
  small_polprod = small_polprod_call();
  cases = {
    'F + G',     @() F + G,   small_polprod, 'none (vs one small polprod)';
    'F - G',     @() F - G,   small_polprod, 'none (vs one small polprod)';
    'F + 2',     @() F + 2,   small_polprod, 'none (vs one small polprod)';
    'F .* G',    @() F .* G,  single,        '1 tpolymul';
    'F .^ 2',    @() F .^ 2,  single,        '1 tpolymul';
    '(F + G) .* G', @() (F + G) .* G, @() tpolymul(fc + gc, gc, N, D), 'a sum, 1 tpolymul';
    'order(F), tpolymul', @() {order(F), tpolymul(fc, gc, N, D)}, single, '1 tpolymul after a method';
    'tpolymul in a function', prods(1), single, '1 tpolymul';
    'F ./ G',    @() F ./ G,  prods(D),      sprintf('%d tpolymul', D);
    'exp(F)',    @() exp(F),  horner,        sprintf('%d tpolymul', D - 1);
    'sin(F)',    @() sin(F),  horner,        sprintf('%d tpolymul', D - 1);
    'log(F)',    @() log(F),  horner,        sprintf('%d tpolymul', D - 1);
    'sqrt(F)',   @() sqrt(F), horner,        sprintf('%d tpolymul', D - 1);
    'atan(F)',   @() atan(F), horner,        sprintf('%d tpolymul', D - 1);
  };
  if K > 1
    cases(end + 1, :) = {sprintf('A * F (%dx%d * %dx1)', K, K, K), @() A * F, ...
                         @() polprod(ac, sm, [0 D], fc, [K 1 N], [0 D], [0 D]), '1 polprod'};
  else
    B = tpoly(rand(4, m) - 0.5, N, D, [2 2]);
    H = tpoly(rand(2, m) - 0.5, N, D);
    bc = coeffs(B);
    hc = coeffs(H);
    cases(end + 1, :) = {'B * H (2x2 * 2x1)', @() B * H, ...
                         @() polprod(bc, [2 2 N], [0 D], hc, [2 1 N], [0 D], [0 D]), '1 polprod'};
  end
  fprintf('%s: %d variables, order %d, %d entries\n', label, N, D, K);
  for k = 1:size(cases, 1)
    [t, tb] = alternate(cases{k, 2}, cases{k, 3}, batch, runs);
    fprintf('  %-22s %10.1f %10.1f %7.2f %9.1f  %s\n', cases{k, 1}, 1e6 * t, 1e6 * tb, t / tb, ...
            1e6 * (t - tb), cases{k, 4});
  end
end

function f = small_polprod_call()
  c = rand(1, ntrmsum(2, 0, 3));
  f = @() polprod(c, [1 1 2], [0 3], c, [1 1 2], [0 3], [0 3]);
end

function c = horner_calls(R, N, D)
  % The products of a series of order D applied by Horner's rule to R
  % (no constant part), with its data flow: each product takes the last.
  c = R;
  c(:, 1) = 1;
  for j = D - 1:-1:1
    c = tpolymul(R, c, N, D);
    c(:, 1) = c(:, 1) + 1;
  end
end

function h = repeat_tpolymul(f, g, N, D, k)
  for j = 1:k
    h = tpolymul(f, g, N, D);
  end
end

function [t, tb] = alternate(op, base, batch, runs)
  % Median time per call of op and of base, batches alternating.
  op();
  base();
  empty = @() 0;
  a = zeros(runs, 1);
  b = zeros(runs, 1);
  e = zeros(runs, 1);
  for r = 1:runs
    tic;
    for j = 1:batch
      empty();
    end
    e(r) = toc / batch;
    tic;
    for j = 1:batch
      op();
    end
    a(r) = toc / batch;
    tic;
    for j = 1:batch
      base();
    end
    b(r) = toc / batch;
  end
  t = median(a) - median(e);
  tb = median(b) - median(e);
end

function bench_floors(runs)
  % Loops written out in one function, so that every call is made from
  % inside a function, as in the code that uses the class; the floor and
  % the operation alternate batch by batch.
  folder = tempname();
  mkdir(folder);
  fid = fopen(fullfile(folder, 'bench_empty_function.m'), 'w');
  fprintf(fid, 'function y = bench_empty_function(x)\n  y = x;\nend\n');
  fclose(fid);
  write_unchecked_class(folder);
  addpath(folder);
  cleanup = onCleanup(@() remove_folder(folder));
  x = tpoly(2, 3);
  a = 0.5 + x(1) - 0.25 * x(2) + 0.3 * x(1) .* x(2);
  b = 0.25 - x(2) + 0.5 * x(1) .* x(1);
  ac = coeffs(a);
  bc = coeffs(b);
  H = [1 + x(2) - 1.4 * x(1) .* x(1); 0.3 * x(1)];
  hc = coeffs(H);
  ux = bench_unchecked(struct(x));
  ua = bench_unchecked(struct(a));
  ub = bench_unchecked(struct(b));
  uH = bench_unchecked(struct(H));
  names = {'x(1)', 'a + b', 'a - b', 'a .* b', 'a * b', 'compose(H, H)', 'sin(a)', ...
           'cos(a)', 'tan(a)', 'exp(a)', 'log(a)', 'sqrt(a)', 'sinh(a)', 'cosh(a)', ...
           'tanh(a)', 'asin(a)', 'acos(a)', 'atan(a)'};
  % floor: 1 the empty function, 2 tpolymul, 3 subst
  floors = [1 1 1 2 2 3 2 2 2 2 2 2 2 2 2 2 2 2];
  targets = [3 3 3 2.5 2.5 2.5 6 6 6 6 6 6 6 6 6 6 6 6];
  floor_names = {'empty m-file function', 'bare tpolymul', 'bare subst'};
  batch = 300;
  fprintf('small map, 2 variables, order 3: operation against the floor of the host\n');
  fprintf('  %-16s %9s %9s %7s %7s %10s %9s  %s\n', 'operation', 'op us', 'floor us', 'ratio', ...
          'target', 'unchecked', 'its ratio', 'floor');
  for k = 1:numel(names)
    t = zeros(runs, 1);
    tf = zeros(runs, 1);
    tu = zeros(runs, 1);
    for r = 1:runs
      tic;
      switch floors(k)
        case 1
          for j = 1:batch
            y = bench_empty_function(a);
          end
        case 2
          for j = 1:batch
            y = tpolymul(ac, bc, 2, 3);
          end
        otherwise
          for j = 1:batch
            y = subst(hc, [2 2], [0 3], hc, [2 2], [0 3], [0 3]);
          end
      end
      tf(r) = toc / batch;
      tic;
      switch k
        case 1
          for j = 1:batch
            y = x(1);
          end
        case 2
          for j = 1:batch
            y = a + b;
          end
        case 3
          for j = 1:batch
            y = a - b;
          end
        case 4
          for j = 1:batch
            y = a .* b;
          end
        case 5
          for j = 1:batch
            y = a * b;
          end
        case 6
          for j = 1:batch
            y = compose(H, H);
          end
        case 7
          for j = 1:batch
            y = sin(a);
          end
        case 8
          for j = 1:batch
            y = cos(a);
          end
        case 9
          for j = 1:batch
            y = tan(a);
          end
        case 10
          for j = 1:batch
            y = exp(a);
          end
        case 11
          for j = 1:batch
            y = log(a);
          end
        case 12
          for j = 1:batch
            y = sqrt(a);
          end
        case 13
          for j = 1:batch
            y = sinh(a);
          end
        case 14
          for j = 1:batch
            y = cosh(a);
          end
        case 15
          for j = 1:batch
            y = tanh(a);
          end
        case 16
          for j = 1:batch
            y = asin(a);
          end
        case 17
          for j = 1:batch
            y = acos(a);
          end
        otherwise
          for j = 1:batch
            y = atan(a);
          end
      end
      t(r) = toc / batch;
      tic;
      switch k
        case 1
          for j = 1:batch
            y = ux(1);
          end
        case 2
          for j = 1:batch
            y = ua + ub;
          end
        case 3
          for j = 1:batch
            y = ua - ub;
          end
        case 4
          for j = 1:batch
            y = ua .* ub;
          end
        case 5
          for j = 1:batch
            y = ua * ub;
          end
        case 6
          for j = 1:batch
            y = compose(uH, uH);
          end
      end
      tu(r) = toc / batch;
    end
    op = median(t);
    fl = median(tf);
    if k <= 6
      un = sprintf('%10.1f %9.2f', 1e6 * median(tu), median(tu) / fl);
    else
      un = sprintf('%10s %9s', '-', '-');
    end
    fprintf('  %-16s %9.1f %9.1f %7.2f %7.2f %s  %s\n', names{k}, 1e6 * op, 1e6 * fl, op / fl, ...
            targets(k), un, floor_names{floors(k)});
  end
  clear cleanup
end

function write_unchecked_class(folder)
  % The fields of a tpoly, and for each timed operation the lines of work
  % its method cannot do without: read the operands' fields, call the
  % plug-in, write the result's fields.
  methods = {
    'bench_unchecked', 'F = bench_unchecked(s)', 'F = class(s, ''bench_unchecked'');';
    'subsref', 'F = subsref(F, s)', 'F.c = F.c(s.subs{1}, :);\n  F.sz = [1 1];';
    'plus', 'F = plus(F, G)', 'F.c = F.c + G.c;';
    'minus', 'F = minus(F, G)', 'F.c = F.c - G.c;';
    'times', 'F = times(F, G)', 'F.c = tpolymul(F.c, G.c, F.n, F.d);';
    'mtimes', 'F = mtimes(F, G)', 'F.c = tpolymul(F.c, G.c, F.n, F.d);';
    'compose', 'F = compose(F, G)', ['d = F.d;\n  n = F.n;\n  f = F.c;\n  ', ...
                                     'F.c = subst(f, [size(f, 1), n], [0 d], G.c, [n n], ', ...
                                     '[0 d], [0 d]);'];
  };
  mkdir(fullfile(folder, '@bench_unchecked'));
  for k = 1:size(methods, 1)
    fid = fopen(fullfile(folder, '@bench_unchecked', [methods{k, 1} '.m']), 'w');
    fprintf(fid, ['function ' methods{k, 2} '\n  ' methods{k, 3} '\nend\n']);
    fclose(fid);
  end
end

function remove_folder(folder)
  rmpath(folder);
  delete(fullfile(folder, 'bench_empty_function.m'));
  delete(fullfile(folder, '@bench_unchecked', '*.m'));
  rmdir(fullfile(folder, '@bench_unchecked'));
  rmdir(folder);
end
