function [fc, gc, T] = same_variables(f, g, op)
% [fc, gc, T] = same_variables(f, g, op): for two tpoly operands, one
% error unless they have the same sub-vectors (else the columns would
% pair up the wrong variables); their coefficient matrices cut to the
% smaller order, and T, f with that order.
  if numel(f.n) ~= numel(g.n) || any(f.n ~= g.n)
    error(['polytrunc:' op ':subvectors'], ['%s: the operands have different sub-vectors ', ...
          '(n = [%s ] and [%s ]); build both over the same sub-vectors n.'], op, ...
          sprintf(' %d', f.n), sprintf(' %d', g.n));
  end
  T = f;
  fc = f.c;
  gc = g.c;
  if f.d > g.d
    T = with_order(T, g.d);
    fc = fc(:, 1:size(gc, 2));
  elseif f.d < g.d
    gc = gc(:, 1:size(fc, 2));
  end
end
