function [f, d] = outer(F, G)
% OUTER  The coefficients f of the tpoly F as the first operand of a
%   plug-in whose second operand is the tpoly G, and the order d of the
%   result, the smaller of the two. f is made complex when G is: the
%   plug-ins read g as real when f is real.
  f = as_outer(F.c, G.c);
  d = F.d;
  if G.d < d
    d = G.d;
  end
end
