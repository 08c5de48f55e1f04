% polytrunc: Taylor maps, flows, transfer maps and normal forms as truncated power series.
% Version 1.0
%
% Counting
%   ntrm     - Number of monomials of one degree.
%   ntrmsum  - Number of monomials over a range of degrees.
%   binom    - Binomial coefficient, also for negative n.
%
% Polynomial maps (coefficient matrix, size matrix, degree range)
%   pows     - All monomials of a vector over a range of degrees.
%   polprod  - Product of polynomial matrices, truncated to a range of degrees.
%   gradmat  - Jacobian of a polynomial map, truncated to a range of degrees.
%   liedv    - Derivative of a polynomial map along a polynomial vector field.
%   subst    - Composition of polynomial maps, truncated to a range of degrees.
%
% Truncated polynomials, row by row
%   tpolymul - Products of truncated polynomials, row by row.
%
% Taylor maps as values
%   tpoly    - Taylor map: an array of truncated power series, with algebra,
%              evaluation, composition, inversion, derivatives, flows
%              (help @tpoly/NAME for each method in Octave).
%   polytrunc - The package overview, with the cookbook (examples/).
%
% Each function is a compiled plug-in; the same-named .m file holds its
% help text and its tests (test pows). The global variable errorcheckflag
% switches the argument checks of ntrm and ntrmsum on.
