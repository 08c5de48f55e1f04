function display(F, varargin)
%DISPLAY  Show a tpoly (Taylor map) with its name, as a statement without a semicolon does.
%   display(F) prints the name of F and the tables of disp(F), every
%   non-zero term of every entry in the order of F(:). To leave out
%   rounding noise, show disp(F, tol) or chop(F) instead.
%
%   Example
%     x = tpoly(1, 2);
%     F = 1 + x                  % F = and the table of its two terms
%
%   See also DISP, CHAR, CHOP, TPOLY.
  arity('display', nargin, 1, 1, 'display(F)');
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
