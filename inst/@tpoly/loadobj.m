function F = loadobj(F)
%LOADOBJ  A tpoly (Taylor map) read back from a file, as saved by any version.
%   load calls loadobj for every tpoly it reads. A tpoly saved before the
%   class kept its field k (order and sub-vectors in one number) is built
%   again from its coefficients, sub-vectors, order and shape, so that it
%   pairs with the values made now; one saved since is returned as read.
%
%   Example
%     x = tpoly(2, 3);
%     file = [tempname() '.mat'];
%     save(file, 'x');
%     S = load(file);
%     char(S.x(1) + x(2))        % x1 + x2
%     delete(file);
%
%   See also SAVE, LOAD, TPOLY.
  if isstruct(F)
    s = F;
  else
    s = struct(F);
  end
  if ~isfield(s, 'k')
    F = tpoly(s.c, s.n, s.d, s.sz);
  end
end

%!test
%! % A tpoly saved by the class before it kept k: the variables of 2 at order 3.
%! file = [tempname() '.txt'];
%! fid = fopen (file, 'w');
%! cell_entry = @(name, type, body) sprintf (['# name: %s\n# type: cell\n# rows: 1\n', ...
%!   '# columns: 1\n# name: <cell-element>\n# type: %s\n%s\n\n\n\n\n\n'], name, type, body);
%! fprintf (fid, '# name: x\n# type: class\n# classname: tpoly\n# length: 4\n');
%! fprintf (fid, '%s', cell_entry ('c', 'matrix', sprintf (['# rows: 2\n# columns: 10\n', ...
%!   ' 0 1 0 0 0 0 0 0 0 0\n 0 0 1 0 0 0 0 0 0 0\n'])));
%! fprintf (fid, '%s', cell_entry ('d', 'scalar', '3'));
%! fprintf (fid, '%s', cell_entry ('n', 'scalar', '2'));
%! fprintf (fid, '%s', cell_entry ('sz', 'matrix', sprintf ('# rows: 1\n# columns: 2\n 2 1\n')));
%! fclose (fid);
%! S = load (file);
%! delete (file);
%! y = tpoly (2, 3);
%! assert (isa (S.x, 'tpoly'));
%! assert (coeffs (S.x(1) .* y(2) + S.x(2)), coeffs (y(1) .* y(2) + y(2)));
%! assert (coeffs ([S.x(1); y(2)] - y), zeros (2, 10));
