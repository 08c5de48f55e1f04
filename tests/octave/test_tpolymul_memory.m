function test_tpolymul_memory()
  % clear tpolymul gives the memory of tpolymul's cached plans back to the
  % system. Products of 40 orders (6 variables split into sub-vectors in
  % each of the 32 ways at D = 14, about 2 MB of plan each, 2 bytes an
  % entry, and 8 of them at D = 13, about 1.2 MB: some 75 MB of plans, at
  % most 16 of them, some 32 MB, cached at once) raise the resident size
  % (VmRSS in /proc/self/status) by tens of MB. Every result is kept (some
  % 12 MB), so that the plans lie between live blocks of the host's heap
  % as they do in use; after the clear the resident size, less those
  % results, must come back to within 8 MB of the size before the
  % products. What may remain is the per-call work memory that the host's
  % allocator keeps for later calls (at D = 14 about 2 MB a call, a few
  % such blocks at most); plans left in the heap would leave 32 MB.
  if exist('/proc/self/status', 'file') ~= 2
    fprintf('test_tpolymul_memory: no /proc/self/status, skipped\n');
    return;
  end
  limit = 8 * 1024;  % kB
  leastpeak = 28 * 1024;  % kB: the plans must have been resident, beside the results
  shapes = {};
  for D = [14 13]
    for cuts = 0:31
      shapes(end + 1, :) = {splitsix(cuts), D};
    end
  end
  shapes = shapes(1:40, :);
  operands = cell(1, 14);
  for D = [13 14]
    M = ntrmsum(6, 0, D);
    operands{D} = {1 ./ (1:M), (-1) .^ (1:M) ./ (2:M + 1)};
  end
  % The host's allocator settles with a product of each size first.
  results = cell(1, 14);
  for D = [13 14]
    results{D} = tpolymul(operands{D}{1}, operands{D}{2}, 6, D);
  end
  clear tpolymul;
  start = resident_kb();
  kept = cell(1, size(shapes, 1));
  keptkb = 0;
  for k = 1:size(shapes, 1)
    [n, D] = shapes{k, :};
    kept{k} = tpolymul(operands{D}{1}, operands{D}{2}, n, D);
    keptkb = keptkb + 8 * numel(kept{k}) / 1024;
  end
  peak = resident_kb();
  clear tpolymul;
  after = resident_kb() - keptkb;
  if peak - start < leastpeak
    error('test_tpolymul_memory:peak', ...
          'the plans raised the resident size by %d kB only, less than the %d kB the test needs', ...
          peak - start, leastpeak);
  end
  if after - start > limit
    error('test_tpolymul_memory:kept', ...
          'after clear tpolymul the process holds %d kB more than before the products (peak %d kB more)', ...
          after - start, peak - start);
  end
end

% The lengths of 6 variables cut into sub-vectors after the variables
% whose bits are set in cuts (0..31).
function n = splitsix(cuts)
  n = [];
  run = 1;
  for v = 1:5
    if bitand(cuts, 2 ^ (v - 1))
      n(end + 1, 1) = run;
      run = 1;
    else
      run = run + 1;
    end
  end
  n(end + 1, 1) = run;
end
