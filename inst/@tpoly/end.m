%END  Last index of a tpoly array (Taylor map) in F(end), F(i, end).
%
%   See also SUBSREF, SIZE, TPOLY.
function e = end(F, k, n)
  if n == 1
    e = F.sz(1) * F.sz(2);
  elseif k <= 2
    e = F.sz(k);
  else
    e = 1;
  end
end

%!test
%! F = tpoly (zeros (6, 3), 2, 1, [2 3]);
%! assert (size (F(end, end)), [1 1]);
%! assert (size (F(1:end)), [1 6]);
%! assert (size (F(:, end - 1:end)), [2 2]);
