function H = shifted(F, k, step, fname)
% SHIFTED  The derivative (step -1) or the antiderivative vanishing at
%   x_k = 0 (step +1) of the tpoly F in x_k, cut at its order; the errors
%   are named after fname, the caller.
  if ~isa(F, 'tpoly')
    error(['polytrunc:' fname ':nottpoly'], '%s: F must be a tpoly, as from tpoly(n, D).', fname);
  end
  if sum(F.n) == 0
    error(['polytrunc:' fname ':index'], '%s: F has no variables, so there is no x_k to take.', ...
          fname);
  end
  check_variable(fname, F, k);
  [src, dst, w] = shift_map(F.n, F.d, k, step);
  h = zeros(size(F.c));
  if ~isreal(F.c)
    h = complex(h);
  end
  h(:, dst) = F.c(:, src) .* w.';
  H = F;
  H.c = h;
end
