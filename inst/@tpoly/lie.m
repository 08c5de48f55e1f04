function H = lie(F, G)
%LIE  Lie derivative of a Taylor map (truncated power series) along a vector field.
%   H = lie(F, G) is the derivative of the tpoly F along the vector field
%   G: H = sum over v of G_v * dF/dx_v, entry by entry, truncated at the
%   smaller of the two orders. G has one component per variable of F
%   (numel(G) = nvars(F)) and the sub-vectors of F. H has the shape of F;
%   real and complex mix into complex. lie(x, G), x the variables, is G;
%   applied k times it gives the terms T^k/k! L_G^k(x) of the Lie series
%   of the flow of x' = G(x) (see flow).
%
%   Example
%     R = tpoly([0 0 1 0 0 0; 0 -1 0 0 0 0], 2, 2);  % rotation field (x2, -x1)
%     F = tpoly([0 0 0 0 1 0], 2, 2);                % x1*x2
%     coeffs(lie(F, R))               % x2^2 - x1^2: [0 0 0 -1 0 1]
%
%   See also FLOW, LIEBRACKET, JACOBIAN, LIEDV.
try
  % (isequal is an m-file, slow beside the plug-in on small maps.)
  if numel(F.n) ~= numel(G.n) || any(F.n ~= G.n)
    checkfield('lie', F, G, 'the vector field G');
  end
  [f, d] = outer(F, G);
  % The plug-in checks the counts: one component of G per variable.
  nf = [zeros(size(F.n)), F.n];
  nf(1) = size(f, 1);
  h = liedv(f, nf, [0 F.d], G.c, [F.n, F.n], [0 G.d], [0 d]);
catch err
  checkfield('lie', F, G, 'the vector field G');
  d = min(F.d, G.d);
  h = zeros(size(F.c, 1), ntrmsum(sum(F.n), 0, d));
  if sum(F.n) > 0 && size(F.c, 1) > 0
    % Not a misuse: let the plug-in say what it met.
    rethrow(err);
  end
end
H = F;
H.c = h;
H.d = d;
end

%!test
%! % Along (x2, -x1), x1*x2 changes at the rate x2^2 - x1^2.
%! R = tpoly ([0 0 1 0 0 0; 0 -1 0 0 0 0], 2, 2);
%! assert (coeffs (lie (tpoly ([0 0 0 0 1 0], 2, 2), R)), [0 0 0 -1 0 1]);
%! % The variables along G are G itself.
%! assert (coeffs (lie (tpoly (2, 2), R)), coeffs (R));
%!test
%! % Against the chain rule at points: F = x1^2*x3 + x2 over (x1 x2 | x3),
%! % G = (x2*x3, 1 + x1, x1^2), order 3.
%! CF = zeros (1, 20); CF(3) = 1; CF(15) = 1;
%! CG = zeros (3, 20); CG(1, 9) = 1; CG(2, [1 2]) = 1; CG(3, 5) = 1;
%! F = tpoly (CF, [2; 1], 3); G = tpoly (CG, [2; 1], 3);
%! x = [0.1 -0.2; 0.3 0.4; -0.5 0.25];
%! dF = [2*x(1,:).*x(3,:); ones(1, 2); x(1,:).^2];
%! g = [x(2,:).*x(3,:); 1 + x(1,:); x(1,:).^2];
%! exact = sum (dF .* g, 1);
%! % degree 4 terms of the exact value (from degree 2 of dF times degree 2
%! % of g) are beyond the order 3.
%! cut = 2*x(1,:).*x(3,:).*x(2,:).*x(3,:) + x(1,:).^4;
%! assert (evaluate (lie (F, G), x), exact - cut, 1e-14);
%!test
%! % A complex field along a real map: promoted, not dropped.
%! assert (coeffs (lie (tpoly (1, 1), tpoly ([1i 0], 1, 1))), [1i 0]);
%!error <one component per variable> lie (tpoly (2, 2), tpoly (zeros (3, 6), 2, 2))
%!error <sub-vectors> lie (tpoly ([1; 1], 2), tpoly (2, 2))
