function expect_near(actual, expected, label, tol)
  % expect_near(actual, expected, label[, tol]): Octave's comparison
  % assert(actual, expected, tol) of numeric or logical arrays, the same in
  % MATLAB. Equal sizes; NaN in actual exactly where expected has NaN, and
  % an infinite part only where expected has the same (real and imaginary
  % parts apart); every other entry by tol:
  %   tol omitted  the same class, sparsity and complexity, and equal values
  %   tol == 0     equal values
  %   tol > 0      |actual - expected| <= tol (absolute)
  %   tol < 0      |actual - expected| <= |tol| |expected|, and |actual| <=
  %                |tol| where expected is 0 (relative)
  if ~(isnumeric(expected) || islogical(expected)) || ~(isnumeric(actual) || islogical(actual))
    error('expect_near:class', '%s: %s and %s are not both numeric arrays', label, ...
          class(actual), class(expected));
  end
  if ~isequal(size(actual), size(expected))
    error('expect_near:size', '%s: size %s, expected %s', label, mat2str(size(actual)), ...
          mat2str(size(expected)));
  end
  if nargin < 4
    tol = 0;
    if ~strcmp(class(actual), class(expected)) || issparse(actual) ~= issparse(expected) ...
        || iscomplex(actual) ~= iscomplex(expected)
      error('expect_near:class', '%s: %s%s, expected %s%s', label, kind(actual), ...
            class(actual), kind(expected), class(expected));
    end
  end
  a = full(actual(:));
  b = full(expected(:));
  if isinteger(a) && isinteger(b)
    bad = a ~= b;
  else
    % NaN and Inf must sit where they sit in expected; entries where both
    % are the same non-finite value are equal and leave the comparison.
    bad = isnan(real(a)) ~= isnan(real(b)) | isnan(imag(a)) ~= isnan(imag(b)) ...
          | ((isinf(real(a)) | isinf(real(b))) & real(a) ~= real(b)) ...
          | ((isinf(imag(a)) | isinf(imag(b))) & imag(a) ~= imag(b));
    ar = real(a);
    br = real(b);
    same = bad | (~isfinite(ar) & ~isfinite(br));
    ar(same) = 0;
    br(same) = 0;
    if isreal(a) && isreal(b)
      a = ar;
      b = br;
    else
      ai = imag(a);
      bi = imag(b);
      same = bad | (~isfinite(ai) & ~isfinite(bi));
      ai(same) = 0;
      bi(same) = 0;
      a = complex(ar, ai);
      b = complex(br, bi);
    end
    tolerance = tol * ones(size(a));
    if ~isscalar(tol)
      tolerance = tol(:);
    end
    exact = tolerance == 0;
    absolute = tolerance > 0;
    relative = tolerance < 0;
    bad = bad | (exact & a ~= b) | (absolute & abs(a - b) > tolerance);
    if any(relative)
      divisor = inf(size(b));
      divisor(relative & b ~= 0) = b(relative & b ~= 0);
      bad = bad | (relative & b == 0 & abs(a) > abs(tolerance)) ...
            | (relative & abs((a - b) ./ abs(divisor)) > abs(tolerance));
    end
  end
  if any(bad)
    k = find(bad, 1);
    error('expect_near:value', ['%s: %d of %d entries differ (tolerance %g); entry %d:\n', ...
          '  got      %s\n  expected %s'], label, nnz(bad), numel(bad), tol(1), k, ...
          num2str(actual(k), 17), num2str(expected(k), 17));
  end
end

function s = kind(x)
  s = '';
  if issparse(x)
    s = 'sparse ';
  end
  if iscomplex(x)
    s = [s 'complex '];
  end
end
