function disp(F, tol, varargin)
%DISP  Show a tpoly (Taylor map) as tables of its non-zero terms.
%   disp(F) prints, for each entry of F, a table with one line per
%   non-zero term: its coefficient, its degree and its exponents (one
%   column per variable), lowest degree first, the entries in the order of
%   F(:). An entry without non-zero terms is shown as zero.
%
%   disp(F, tol) leaves out the terms whose coefficients have absolute
%   value <= tol, and the real or imaginary parts of that size, such as
%   1e-16 rounding noise: it shows chop(F, tol).
%
%   Example
%     x = tpoly(2, 2);
%     disp(1 - 3*x(1)*x(2) + 1e-17*x(2)^2, 1e-12)   % two terms
%
%   See also DISPLAY, CHAR, CHOP, TERMS, TPOLY.
  arity('disp', nargin, 1, 2, 'disp(F) or disp(F, tol)');
  if nargin == 2
    check_tol(tol, 'disp');
    F = chop(F, tol);
  end
  N = sum(F.n);
  p = F.sz(1);
  q = F.sz(2);
  fprintf('  %dx%d tpoly in %d variables (sub-vectors [%s ]), order %d\n', p, q, N, ...
          sprintf(' %d', F.n), F.d);
  E = exponent_table(F.n, F.d);
  deg = sum(E, 2);
  cplx = ~isreal(F.c);
  for j = 1:q
    for i = 1:p
      c = F.c((i - 1) * q + j, :);
      nz = find(c ~= 0);
      if p * q > 1
        fprintf('\n  (%d,%d):\n', i, j);
      else
        fprintf('\n');
      end
      if isempty(nz)
        fprintf('    all coefficients zero\n');
        continue
      end
      if cplx
        fprintf('    %-49s %6s   %s\n', 'coefficient', 'degree', 'exponents');
      else
        fprintf('    %-24s %6s   %s\n', 'coefficient', 'degree', 'exponents');
      end
      for k = nz
        if cplx
          fprintf('    %24.16e %+23.16ei %6d  %s\n', real(c(k)), imag(c(k)), deg(k), ...
                  sprintf(' %d', E(k, :)));
        else
          fprintf('    %24.16e %6d  %s\n', c(k), deg(k), sprintf(' %d', E(k, :)));
        end
      end
    end
  end
end

%!test
%! x = tpoly (2, 2);
%! s = evalc ('disp (1 - 3 * x(1) .* x(2))');
%! assert (! isempty (strfind (s, '1x1 tpoly in 2 variables (sub-vectors [ 2 ]), order 2')));
%! assert (! isempty (regexp (s, '1\.0+e\+00 +0   0 0')));
%! assert (! isempty (regexp (s, '-3\.0+e\+00 +2   1 1')));
%! assert (numel (strfind (s, 'e+00')), 2);
%!test
%! % the tolerance leaves the noise term out
%! x = tpoly (2, 2);
%! s = evalc ('disp (1 - 3 * x(1) .* x(2) + 1e-17 * x(2) .^ 2, 1e-12)');
%! assert (numel (strfind (s, 'e+00')), 2);
%! assert (isempty (strfind (s, 'e-17')));
%!error id=polytrunc:disp:tol disp (tpoly (1, 1), 'a')
