%DISPLAY  Show a tpoly (Taylor map) with its name, as a statement without a semicolon does.
%
%   See also DISP, CHAR, TPOLY.
function display(F)
  name = inputname(1);
  if isempty(name)
    name = 'ans';
  end
  fprintf('%s =\n\n', name);
  disp(F);
  fprintf('\n');
end

%!test
%! x = tpoly (1, 1);
%! s = evalc ('x');
%! assert (strncmp (s, sprintf ('x =\n\n  1x1 tpoly'), 14));
