function F = power(F, k)
%POWER  Elementwise power of a tpoly (Taylor map, truncated power series): F .^ k.
%   F .^ k raises each entry of F to the power k, truncated at the order of
%   F. k is a number or a numeric array of F's size:
%     an integer k >= 0     any F (repeated products)
%     an integer k < 0      every constant part of F non-zero
%     any other real k      every constant part of F real and positive
%   With F = a + R the result is sum_j binom(k, j) a^(k-j) R^j. A tpoly
%   exponent, or a numeric base with a tpoly exponent, is taken as
%   exp(G .* log(F)).
%   A matrix-shaped F keeps its shape.
%
%   Example
%     x = tpoly(1, 3);
%     coeffs((1 + x) .^ -1)      % [1 -1 1 -1]
%     coeffs((1 + x) .^ 0.5)     % [1 1/2 -1/8 1/16]
%     y = tpoly(2, 2);
%     char(y .^ 2)               % x1^2; x2^2
%
%   See also MPOWER, SQRT, EXP, LOG, TPOLY.

  % Repeated products overflow to Inf - Inf or Inf * 0 where the binomial
  % series below gives the Inf and finite values of the mathematics, so a
  % NaN that the base does not hold sends a power to the series. The
  % square, the most common power, goes first with the fewest calls.
  squared = false;
  if isa(k, 'double') && isscalar(k) && k == 2 && ~issparse(k)
    c = tpolymul(F.c, F.c, F.n, F.d);
    if ~any(isnan(c(:))) || any(isnan(F.c(:)))
      F.c = c;
      return
    end
    % integer_power would form the same square again.
    squared = true;
  end
  if isa(k, 'tpoly')
    if ~isa(F, 'tpoly') && (~(isnumeric(F) || islogical(F)) || issparse(F) || ...
                            any(F(:) == 0) || ~all(isfinite(F(:))))
      error('polytrunc:power:base', ['power: a number raised to a tpoly power must be a ', ...
            'finite non-zero number (it is taken as exp(G .* log(a))).']);
    end
    F = exp(times(k, log(F)));
    return
  end
  if ~(isnumeric(k) || islogical(k)) || ~isreal(k) || ndims(k) > 2 || issparse(k) || ...
     ~all(isfinite(k(:)))
    error('polytrunc:power:exponent', ['power: the exponent must be a finite real number, a ', ...
          'finite real numeric array of the size of F, or a tpoly.']);
  end
  k = double(k);
  if ~squared && isscalar(k) && k >= 0 && k == fix(k) && product_count(k) < F.d
    P = integer_power(F, k);
    if ~any(isnan(P.c(:))) || any(isnan(F.c(:)))
      F = P;
      return
    end
  end
  a = F.c(:, 1);
  if isscalar(k)
    k = repmat(k, numel(a), 1);
  elseif isequal(size(k), F.sz)
    k = reshape(k.', [], 1);
  elseif F.sz(1) * F.sz(2) == 1
    F.sz = size(k);
    k = reshape(k.', [], 1);
    a = repmat(a, numel(k), 1);
    F.c = repmat(F.c, numel(k), 1);
  else
    error('polytrunc:power:exponent', ['power: the exponent array is %dx%d, F is %dx%d; give ', ...
          'one exponent or one per entry of F.'], size(k, 1), size(k, 2), F.sz(1), F.sz(2));
  end
  whole = k == fix(k);
  if any(~whole & ~(imag(a) == 0 & real(a) > 0))
    error('polytrunc:power:base', ['power: a non-integer exponent needs a real positive ', ...
          'constant part; use an integer exponent, or expand about a point where F > 0.']);
  end
  if any(whole & k < 0 & a == 0)
    error('polytrunc:power:zero', ['power: a negative exponent needs a non-zero constant ', ...
          'part; expand about a point where F is not 0.']);
  end
  F = series(F, power_coefficients(a, k, F.d), 'power');
end

function m = product_count(k)
% Products of the binary powering F^k: a squaring per bit after the
% first, a product per further set bit.
  m = -2;
  while k > 0
    m = m + 1 + mod(k, 2);
    k = floor(k / 2);
  end
  m = max(m, 0);
end

function P = integer_power(F, k)
% F .^ k by repeated squaring.
  P = F;
  P.c = zeros(size(F.c));
  P.c(:, 1) = 1;
  S = F.c;
  first = true;
  while k > 0
    if mod(k, 2) == 1
      if first
        P.c = S;
        first = false;
      else
        P.c = tpolymul(P.c, S, F.n, F.d);
      end
    end
    k = floor(k / 2);
    if k > 0
      S = tpolymul(S, S, F.n, F.d);
    end
  end
end

%!test
%! % (1 + x)^5 and (1 + x)^-2 against the binomial coefficients
%! x = tpoly (1, 6);
%! assert (coeffs ((1 + x) .^ 5), [1 5 10 10 5 1 0]);
%! assert (coeffs ((1 + x) .^ -2), [1 -2 3 -4 5 -6 7], 1e-13);
%! assert (coeffs ((4 + x) .^ 0.5), coeffs (sqrt (4 + x)), 1e-15);
%!test
%! % x1^2 * x2 by powers of the variables; x .^ [2; 3]
%! x = tpoly (2, 3);
%! assert (coeff (x(1) .^ 2 .* x(2), [2 1]), 1);
%! assert (coeff (x .^ [2; 3], [2 0; 0 3]), [1 0; 0 1]);
%! assert (coeffs (x(1) .^ 0), [1 zeros(1, 9)]);
%!test
%! % 2 .^ x = exp(log(2) x)
%! x = tpoly (1, 4);
%! assert (coeffs (2 .^ x), log (2) .^ (0:4) ./ factorial (0:4), 1e-15);
%!error <real positive constant part> (-1 + tpoly (1, 3)) .^ 0.5
%!error <non-zero constant part> tpoly (1, 3) .^ -1
%!error <exponent must be a finite real number> tpoly (1, 3) .^ 1i
%!error <finite non-zero number> 0 .^ tpoly (1, 3)
%!error <finite real number> tpoly (2, 3) .^ Inf
%!error <finite real number> tpoly (2, 3) .^ NaN
%!error <finite non-zero number> Inf .^ tpoly (2, 3)
%!test
%! % a base beyond doubles: (1e300 + x1)^5 = sum binom(5, j) 1e300^(5-j) x1^j,
%! % Inf where that overflows, finite beyond, no NaN
%! x = tpoly (2, 5);
%! F = (1e300 + x(1)) .^ 5;
%! assert (coeff (F, [0 0; 1 0; 4 0; 5 0; 0 1; 1 1]), [Inf Inf 5e300 1 0 0]);
%! G = (1e300 + x(1)) .^ 1.5;
%! assert (coeff (G, [0 0; 1 0; 2 0; 0 1]), [Inf 1.5e150 0.375e-150 0], -1e-15);
