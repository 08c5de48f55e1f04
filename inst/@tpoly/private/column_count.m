function m = column_count(N, D, op)
% m = column_count(N, D, op): the number ntrmsum(N, 0, D) = binom(N + D, D)
% of monomials of degrees 0..D in N variables, the column count of a
% coefficient matrix; one error, named after op, when it exceeds the
% 32-bit counts of the compiled functions. The product runs in double,
% m_k = binom(N + k, k) = (m_(k-1) / g) ((N + k) / (k / g)) with
% g = gcd(m_(k-1), k), both factors integers, so m_k is exact below 2^53;
% m_k grows with k, so once past 2^53 it is a bound.
  m = 1;
  for k = 1:D
    g = gcd(m, k);
    m = (m / g) * ((N + k) / (k / g));
    if m >= 2^53
      break
    end
  end
  limit = 2^31 - 1;
  if m > limit
    if m < 2^53
      count = sprintf('%.0f', m);
    else
      count = sprintf('> %.1e', 2^53);
    end
    error(['polytrunc:' op ':size'], ['%s: %d variables to order %d have %s monomials, more ', ...
          'than the %d columns a coefficient matrix may have; use fewer variables or a ', ...
          'lower order.'], op, N, D, count, limit);
  end
end
