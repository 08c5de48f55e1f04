function F = series(F, A, op, s)
% F = series(F, A, op): entry k of F replaced by sum_j A(k, j+1) * R_k^j,
% j = 0..D, where R_k is entry k without its constant part: the power
% series with coefficients A(k, :) applied about the constant part.
% Horner's rule: D - 1 products, each truncated at D (R_k^j has no term
% below degree j, so nothing of degree <= D is lost).
%
% F = series(F, B, op, s): the same series times the factor s(k) of each
% entry, for a series A = s .* B whose factor overflows (exp(1000) is
% Inf): the coefficients are Inf where they are non-zero, 0 where the
% series B has an exact 0.
%
% An infinite coefficient in A meets the exact zeros of R as Inf * 0;
% those products are 0 in the mathematics, so where Horner's rule gives
% a NaN from operands without one, the sum is formed again term by term
% with those products dropped. A NaN left after that (Inf - Inf, the
% value beyond doubles) is an error named after op.
% Each field is read once and the NaN test is one sum (a NaN anywhere
% makes it NaN): on a small map a field read or a builtin call costs
% about as much as a product.
  D = F.d;
  f = F.c;
  if D == 0
    c = A(:, 1);
  else
    R = f;
    R(:, 1) = 0;
    n = F.n;
    c = R .* A(:, D + 1);
    c(:, 1) = A(:, D);
    for j = D - 1:-1:1
      c = tpolymul(R, c, n, D);
      c(:, 1) = c(:, 1) + A(:, j);
    end
  end
  if nargin > 3
    c = exact_product(c, s);
  end
  t = sum(c(:));
  if t ~= t && any(isnan(c(:))) && ~any(isnan(A(:))) && ~any(isnan(f(:)))
    if D > 0 && nargin < 4
      c = termwise(R, A, n, D);
    end
    if any(isnan(c(:)))
      error(['polytrunc:' op ':overflow'], ['%s: the Taylor coefficients overflow: the ', ...
            'constant part makes them too large for doubles (Inf - Inf); scale the argument ', ...
            'or expand about a point where the function is smaller.'], op);
    end
  end
  F.c = c;
end

function c = termwise(R, A, n, D)
% sum_j A(:, j+1) .* R^j, with the products of exact zeros dropped.
  c = zeros(size(R));
  c(:, 1) = A(:, 1);
  P = R;
  for j = 1:D
    c = c + exact_product(P, A(:, j + 1));
    if j < D
      P = tpolymul(R, P, n, D);
    end
  end
end

function t = exact_product(p, a)
% p .* a (a a column, one factor per row) where a factor 0 of either
% real or imaginary part gives 0, also against Inf.
  if isreal(p) && isreal(a)
    t = part(p, a);
  else
    t = complex(part(real(p), real(a)) - part(imag(p), imag(a)), ...
                part(real(p), imag(a)) + part(imag(p), real(a)));
  end
end

function t = part(p, a)
  t = p .* a;
  t(p == 0 | a == 0) = 0;
end
