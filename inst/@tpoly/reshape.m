function F = reshape(F, varargin)
%RESHAPE  Reshape a tpoly array (Taylor map): reshape(F, p, q), reshape(F, [p q]).
%   The entries keep their order down the columns, as for numeric arrays;
%   one size may be [] to be worked out.
%   The linear index order F(:) is the same before and after.
%
%   Example
%     x = tpoly(4, 1);
%     R = reshape(x, 2, 2);      % [x1, x3; x2, x4]
%     char(R(1, 2))              % x3
%
%   See also SIZE, TRANSPOSE, TPOLY.
  p = F.sz(1);
  q = F.sz(2);
  idx = (0:p - 1).' * q + (1:q);
  try
    R = reshape(idx, varargin{:});
  catch
    R = [];
  end
  if ndims(R) > 2 || numel(R) ~= p * q
    error('polytrunc:reshape:shape', ['reshape: F has %d entries; give a size p-by-q with ', ...
          'p*q = %d, as reshape(F, p, q) or reshape(F, [p q]).'], p * q, p * q);
  end
  F.c = F.c(reshape(R.', [], 1), :);
  F.sz = size(R);
end

%!test
%! F = tpoly ((1:6).', 2, 0, [2 3]);
%! G = reshape (F, 3, 2);
%! assert (constant (G), reshape ([1 2 3; 4 5 6], 3, 2));
%! assert (constant (reshape (F, [], 1)), [1; 4; 2; 5; 3; 6]);
%!error <give a size p-by-q with p\*q = 6> reshape (tpoly ((1:6).', 2, 0), 4, 2)
