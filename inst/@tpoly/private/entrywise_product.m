function T = entrywise_product(F, G, op)
% T = entrywise_product(F, G, op): F .* G for any operands of times, an
% operand with one entry spread over the other's; errors are named after
% op, the function the user called (times, or mtimes with a single entry).
  [fc, gc, T] = operands(F, G, op);
  if ~isa(F, 'tpoly')
    T.c = gc .* fc(:, 1);
  elseif ~isa(G, 'tpoly')
    T.c = fc .* gc(:, 1);
  else
    T.c = tpolymul(fc, gc, T.n, T.d);
  end
end
