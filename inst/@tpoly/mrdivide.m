%MRDIVIDE  Division of a tpoly (Taylor map) by a number: F / a.
%   F / a divides every entry by the number a; F / G with a single-entry
%   tpoly G is F ./ G. Division by a matrix is not defined for tpoly.
%
%   See also RDIVIDE, MTIMES, TPOLY.
function F = mrdivide(F, G)
  gsz = size(G);
  if gsz(1) * gsz(2) ~= 1
    error('polytrunc:mrdivide:shape', ['mrdivide: F / G needs a single-entry G (a number or ', ...
          'a 1x1 tpoly); for entry by entry division use ./.']);
  end
  F = rdivide(F, G);
end

%!test
%! x = tpoly (1, 2);
%! assert (coeffs ((2 + x) / 4), [0.5 0.25 0]);
%! assert (coeffs (1 / (1 + x)), [1 -1 1]);
%!error <single-entry G> tpoly (2, 1) / [1 2; 3 4]
