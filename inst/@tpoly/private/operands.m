function [fc, gc, T] = operands(f, g, op)
% [fc, gc, T] = operands(f, g, op): the coefficient matrices of the two
% operands of an elementwise operation, over the same variables and the
% smaller of their orders, and T, a tpoly with the result's sub-vectors,
% order and shape. A number or numeric array is a constant; an operand
% with one entry (one row of fc or gc) stands for every entry.
  if isa(f, 'tpoly')
    if isa(g, 'tpoly')
      [fc, gc, T] = same_variables(f, g, op);
      gsz = g.sz;
    else
      T = f;
      fc = f.c;
      [gc, gsz] = constant_rows(g, size(fc, 2), op);
    end
  else
    T = g;
    gc = g.c;
    [fc, gsz] = constant_rows(f, size(gc, 2), op);
  end
  if T.sz(1) ~= gsz(1) || T.sz(2) ~= gsz(2)
    if T.sz(1) * T.sz(2) == 1
      T.sz = gsz;
    elseif gsz(1) * gsz(2) ~= 1
      sf = size(f);
      sg = size(g);
      error(['polytrunc:' op ':shape'], ['%s: the operands are %dx%d and %dx%d; give them ', ...
            'the same size, or make one of them a single entry.'], op, sf(1), sf(2), sg(1), sg(2));
    end
  end
end
