function e = end(F, k, n)
%END  Last index of a tpoly array (Taylor map) in F(end), F(i, end).
%   F(end) is the entry numel(F) in the linear index order F(:); in
%   F(i, end) and F(end, j), end is the number of columns or of rows.
%
%   Example
%     x = tpoly(2, 2);
%     B = [1 + x(1), x(2); 2 * x(1), 3];
%     char(B(end))               % 3
%     char(B(end, 1))            % 2*x1
%
%   See also SUBSREF, SIZE, TPOLY.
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
