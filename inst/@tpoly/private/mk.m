function F = mk(c, n, d, sz)
  % F = mk(c, n, d, sz): a tpoly from fields the caller has made
  % consistent (c numel-by-ntrmsum(sum(n), 0, d), n a column, sz = [p q]);
  % nothing is checked. A copy of one stored object with its fields
  % replaced costs less than building the struct and the class anew.
  persistent proto ready
  if isempty(ready)
    proto = tpoly(0, 0, 0);
    ready = true;
  end
  F = proto;
  F.c = c;
  F.n = n;
  F.d = d;
  F.sz = sz;
end
