function F = cat(dim, varargin)
%CAT  Join tpoly arrays (Taylor maps) along a dimension: cat(1, A, B), cat(2, A, B).
%   cat(1, A, B, ...) stacks tpoly arrays and numeric arrays (constants)
%   with the same number of columns, as [A; B; ...]; cat(2, A, B, ...) puts
%   those with the same number of rows side by side, as [A, B, ...]. The
%   tpoly operands must have the same sub-vectors; the result keeps the
%   smallest of their orders. A tpoly array has two dimensions, so dim is
%   1 or 2.
%
%   Example
%     x = tpoly(2, 2);
%     F = cat(2, x, 1 + x)        % a 2-by-2 tpoly: [x1, 1 + x1; x2, 1 + x2]
%
%   See also VERTCAT, HORZCAT, REPMAT, TPOLY.
  if ~(isnumeric(dim) || islogical(dim)) || ~isscalar(dim) || ~isreal(dim) || ...
     ~(dim == 1 || dim == 2)
    error('polytrunc:cat:dim', ['cat: a tpoly array has two dimensions; join along dim 1 ', ...
          '(as [A; B]) or dim 2 (as [A, B]).']);
  end
  if isempty(varargin)
    error('polytrunc:cat:nargin', 'cat: give the arrays to join after the dimension.');
  end
  F = catenate(double(dim), varargin, 'cat');
end

%!test
%! x = tpoly (2, 2);
%! F = cat (1, x, x(1));
%! assert (size (F), [3 1]);
%! assert (coeffs (F), coeffs ([x; x(1)]));
%! G = cat (2, x, [1; 2]);
%! assert (size (G), [2 2]);
%! assert (constant (G), [0 1; 0 2]);
%! assert (coeffs (G(:, 1)), coeffs (x));
%!error <two dimensions> cat (3, tpoly (2, 1), tpoly (2, 1))
%!error <same number of columns> cat (1, tpoly (2, 1), [1 2])
