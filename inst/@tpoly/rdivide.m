function F = rdivide(F, G)
%RDIVIDE  Elementwise quotient of tpoly values (Taylor maps): F ./ G.
%   F ./ G divides entry by entry, truncated at the smaller order of the
%   two: F times the series 1/G = sum_k (-1)^k R^k / a^(k+1) of G = a + R.
%   Every entry of a tpoly divisor must have a non-zero constant part.
%   Numbers and numeric arrays mix in as constants, as in times.
%   The result has the shape of the operands (of the larger one where one of
%   them has a single entry).
%
%   Example
%     x = tpoly(1, 3);
%     coeffs(1 ./ (1 - x))       % [1 1 1 1]
%     y = tpoly(2, 2);
%     char(y ./ 2)               % 0.5*x1; 0.5*x2
%
%   See also TIMES, POWER, MRDIVIDE, TPOLY.
  if ~isa(G, 'tpoly')
    % A logical divisor is a number; anything else (char, cell, struct,
    % function handle) is refused before 1 ./ G could give it a meaning.
    if ~(isnumeric(G) || islogical(G)) || issparse(G) || ndims(G) > 2
      operand_error(G, 'rdivide');
    end
    F = times(F, 1 ./ double(G));
    return
  end
  if ~isa(F, 'tpoly') && (~(isnumeric(F) || islogical(F)) || issparse(F) || ndims(F) > 2)
    operand_error(F, 'rdivide');
  end
  a = G.c(:, 1);
  if any(a == 0)
    error('polytrunc:rdivide:zero', ['rdivide: a divisor entry has constant part 0, so its ', ...
          'inverse has no Taylor series; divide by series with non-zero constant parts.']);
  end
  Q = times(F, series(G, power_coefficients(a, -1, G.d), 'rdivide'));
  % A divisor with a tiny constant part has an inverse with Inf
  % coefficients, which the product meets with zeros as Inf * 0.
  if isa(F, 'tpoly')
    fc = F.c;
  else
    fc = F;
  end
  if any(isnan(Q.c(:))) && ~any(isnan(G.c(:))) && ~any(isnan(fc(:)))
    error('polytrunc:rdivide:overflow', ['rdivide: the quotient overflows: a divisor''s ', ...
          'constant part is so small that its inverse has Inf coefficients; scale the divisor ', ...
          'or expand about another point.']);
  end
  F = Q;
end

%!test
%! % 1 / (1 - x) = 1 + x + x^2 + ...
%! x = tpoly (1, 5);
%! assert (coeffs (1 ./ (1 - x)), ones (1, 6), 1e-15);
%!test
%! % (F ./ G) .* G = F
%! x = tpoly ([1; 1], 4);
%! F = [x(1) + x(2); 2 - x(2) .^ 2];
%! G = [3 + x(1) .* x(2); -1i + x(1)];
%! assert (coeffs ((F ./ G) .* G), coeffs (F), 1e-14);
%! assert (coeffs (x ./ 2), coeffs (0.5 * x));
%!error <constant part 0> 1 ./ tpoly (1, 2)
%!error <not with a char array> tpoly (2, 1) ./ 'a'
%!error <not with a cell> tpoly (2, 1) ./ {1}
%!error <not with a function_handle> tpoly (2, 1) ./ @sin
%!error <quotient overflows> x = tpoly (2, 2); x(2) ./ (1e-200 + x(1))
%!test
%! % 1 / (1e-200 + x) = 1e200 - 1e400 x + ...: Inf where the value is
%! assert (coeffs (1 ./ (1e-200 + tpoly (1, 2))), [1e200 -Inf Inf]);
