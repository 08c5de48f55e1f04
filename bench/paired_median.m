function [t, tb] = paired_median(op, base, runs)
  % [t, tb] = paired_median(op, base, runs): the median times of op() and
  % of its baseline base(), timed in turn runs times after one warm-up call
  % of each, so that both see the same load of a shared machine.
  op();
  base();
  t = zeros(runs, 1);
  tb = zeros(runs, 1);
  for r = 1:runs
    t0 = tic();
    op();
    t(r) = toc(t0);
    t0 = tic();
    base();
    tb(r) = toc(t0);
  end
  t = median(t);
  tb = median(tb);
end
