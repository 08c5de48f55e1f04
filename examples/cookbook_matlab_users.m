function cookbook_matlab_users()
%COOKBOOK_MATLAB_USERS  Taylor maps for MATLAB users: a first tour of the tpoly type.
%   A tour in seven short steps, each printed with what it shows:
%
%   1. The five-line start: the variables, a map written with ordinary
%      operators, its value at points, its composition with itself.
%   2. The entry order: a matrix-shaped tpoly is read in MATLAB's linear
%      index order F(:), column by column, in coeff, terms, linear, the rows
%      of jacobian and evaluate, the components of compose's inner map.
%      (coeffs(F) alone keeps the compiled functions' layout, row by row.)
%   3. Orders and truncation: every result keeps the degrees 0..D; of two
%      operands of different orders the result takes the smaller one.
%   4. The constant-part rule: composing with an inner map that has a
%      constant part re-expands the outer map about another point, and the
%      terms above D that the truncation dropped are missing; expand about
%      the point of use instead (translate, or the series at the point).
%   5. Parameters: a further sub-vector of variables, carried through
%      every operation; the map's dependence on them comes out as
%      coefficients.
%   6. Printing: char with names of one's own, and a tolerance that hides
%      rounding noise.
%   7. Errors: every misuse ends in one error whose identifier is
%      polytrunc:<function>:<what>, which a try/catch can test.
%
%   Methods of a class folder are found by help and doc as @tpoly/name in
%   Octave (help @tpoly/compose, demo @tpoly/flow); help tpoly lists them
%   by task.
%
%   Run: cookbook_matlab_users (the plug-ins and the tpoly class on the path).
%
%   See also TPOLY, POLYTRUNC.

  fprintf('\n1. The five-line start\n');
  x = tpoly(2, 6);                         % x1, x2 up to degree 6
  H = [1 + x(2) - 1.4 * x(1)^2; 0.3 * x(1)];  % the Henon map
  P = [0.1 0.2; -0.1 0.05];                % two points, one per column
  fprintf('  H at two points:  %s\n', mat2str(evaluate(H, P), 6));
  H2 = compose(H, H);                      % H(H(x))
  fprintf('  H o H at them:    %s\n', mat2str(evaluate(H2, P), 6));

  fprintf('\n2. The entry order is MATLAB''s F(:)\n');
  F = [x(1), 2 * x(1); 3 * x(1), 4 * x(1)];
  fprintf('  linear(F) = %s, one row per entry of F(:)\n', mat2str(linear(F)));
  fprintf('  constant(jacobian(F(:))) equals linear(F): %d\n', ...
          isequal(constant(jacobian(F(:))), linear(F)));

  fprintf('\n3. Orders and truncation\n');
  y = tpoly(1, 4);
  E = exp(y);
  fprintf('  exp(x) at order 4:  %s\n', char(E));
  fprintf('  E .* E is cut at 4: %s  (exp(2x) to degree 4)\n', char(E .* E));
  fprintf('  with an order-2 operand the result has order %d\n', order(E + truncate(E, 2)));

  fprintf('\n4. The constant-part rule\n');
  inner = 1 + y;
  shifted = compose(E, inner);
  fprintf('  compose(exp(x), 1 + x) at 0:  %.12f\n', constant(shifted));
  fprintf('  exp(1 + x), built at the point: %.12f  (e = %.12f)\n', ...
          constant(exp(1 + y)), exp(1));

  fprintf('\n5. A parameter as a second sub-vector\n');
  z = tpoly([1; 1], 3);                    % z(1) the coordinate, z(2) the parameter
  M = z(1) + z(2) * z(1)^2;                % a map whose quadratic term depends on it
  fprintf('  d/dparameter of the x^2 coefficient: %g\n', coeff(M, [2 1]));

  fprintf('\n6. Printing\n');
  noisy = 1 + x(1) + 1e-17 * x(2);
  fprintf('  char(F, {''q'', ''p''}):  %s\n', char(noisy, {'q', 'p'}));
  fprintf('  without the noise:       %s\n', char(chop(noisy, 1e-12), {'q', 'p'}));

  fprintf('\n7. Errors carry identifiers\n');
  try
    x + tpoly(3, 6);
  catch err
    fprintf('  %s\n    %s\n', err.identifier, err.message);
  end
end
