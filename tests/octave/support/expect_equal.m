function expect_equal(actual, expected, label, tol)
  % expect_equal(actual, expected, label[, tol]): same size and class of
  % realness, and equal values: with a tolerance tol, |actual - expected| <= tol
  % * max(1, |expected|) entry by entry (absolute below 1, relative above).
  if nargin < 4
    tol = 0;
  end
  if ~isequal(size(actual), size(expected))
    error('expect_equal:size', '%s: size %s, expected %s', label, mat2str(size(actual)), ...
          mat2str(size(expected)));
  end
  if iscomplex(actual) ~= iscomplex(expected)
    error('expect_equal:complex', '%s: complexity differs (got %d, expected %d)', label, ...
          iscomplex(actual), iscomplex(expected));
  end
  if tol == 0
    ok = isequaln(actual, expected);
  else
    ok = all(abs(actual(:) - expected(:)) <= tol * max(1, abs(expected(:))));
  end
  if ~ok
    error('expect_equal:value', '%s:\n  got      %s\n  expected %s', label, ...
          mat2str(actual, 17), mat2str(expected, 17));
  end
end
