function c = column_major(F)
% c = column_major(F): the rows of F.c in the order of F(:). F.c holds a
% p-by-q array row by row (row (i-1)*q + j is entry (i, j)), so only an
% array with p > 1 and q > 1 is reordered; otherwise c is F.c itself.
  c = F.c;
  if F.sz(1) ~= 1 && F.sz(2) ~= 1
    at = (0:F.sz(1) - 1).' * F.sz(2) + (1:F.sz(2));
    c = c(at(:), :);
  end
end
