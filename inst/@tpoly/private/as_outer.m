function f = as_outer(f, g)
% f = as_outer(f, g): the coefficients f as the first operand of a plug-in
% whose second operand is g, made complex when g is complex, since the
% plug-ins read g as real when f is real.
  if isreal(f) && ~isreal(g)
    f = complex(f);
  end
end
