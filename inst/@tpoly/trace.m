function t = trace(F, varargin)
%TRACE  Trace of a square tpoly matrix (Taylor maps): the sum of its diagonal.
%   t = trace(F) is the 1x1 tpoly F(1,1) + F(2,2) + ... + F(p,p) of a
%   p-by-p tpoly F, with the order and sub-vectors of F; the trace of a
%   0x0 tpoly is the zero series. A non-square F is an error.
%
%   Example
%     x = tpoly(2, 3);
%     char(trace(jacobian([x(1)^2; x(1)*x(2)])))   % 3*x1, the divergence
%
%   See also DET, SUM, JACOBIAN, TPOLY.
  arity('trace', nargin, 1, 1, 'trace(F) with a square tpoly F');
  p = F.sz(1);
  if F.sz(2) ~= p
    error('polytrunc:trace:shape', ['trace: F is %dx%d; the trace is defined for a square ', ...
          'matrix only (use sum for the sum of all entries).'], p, F.sz(2));
  end
  t = F;
  t.c = sum(F.c((0:p - 1) * p + (1:p), :), 1);
  t.sz = [1 1];
end

%!test
%! x = tpoly (2, 2);
%! F = [1 + x(1), x(2); 3, x(1) .* x(2) - 2];
%! assert (coeffs (trace (F)), [-1 1 0 0 1 0]);
%! assert (coeffs (trace (x(1))), coeffs (x(1)));
%! assert (coeffs (trace (x([]))), zeros (1, 6));
%!error id=polytrunc:trace:shape trace (tpoly (2, 1))
