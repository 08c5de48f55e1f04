function s = char(F, names, tol, varargin)
%CHAR  A tpoly (Taylor map) as text: one line per entry.
%   s = char(F) writes each entry of F(:) on one line of the character
%   array s as a sum of terms, lowest degree first, zero terms left out,
%   for example 1 + 2*x1 - 3*x1^2*x2. s = char(F, names) names the
%   variables: names is a cell array of nvars(F) strings, such as
%   {'x', 'px', 'delta'}. Coefficients are written with 15 significant
%   digits; a complex one in parentheses, as (1+2i)*x1.
%
%   s = char(F, tol) and char(F, names, tol) leave out the terms whose
%   coefficients have absolute value <= tol, and the real or imaginary
%   parts of that size, such as the 1e-16 rounding noise of a composition:
%   they write chop(F, tol). Without tol every non-zero term is written.
%
%   Example
%     x = tpoly(2, 3);
%     char(1 + 2*x(1) - 3*x(1)^2*x(2))       % 1 + 2*x1 - 3*x1^2*x2
%     char(x(1) + 1e-16*x(2), {'q', 'p'}, 1e-12)   % q
%
%   See also DISP, CHOP, TERMS, TPOLY.
  arity('char', nargin, 1, 3, ['char(F), char(F, names), char(F, tol) or ', ...
                               'char(F, names, tol)']);
  N = sum(F.n);
  if nargin == 2 && isnumeric(names)
    tol = names;
    names = default_names(N);
  elseif nargin < 2
    names = default_names(N);
  elseif ~iscellstr(names) || numel(names) ~= N
    error('polytrunc:char:names', ['char: names must be a cell array of %d strings, one ', ...
          'per variable.'], N);
  end
  if exist('tol', 'var')
    check_tol(tol, 'char');
    F = chop(F, tol);
  end
  E = exponent_table(F.n, F.d);
  % One line per entry, in the order of F(:).
  c = column_major(F);
  lines = cell(size(c, 1), 1);
  for i = 1:size(c, 1)
    lines{i} = entry_text(c(i, :), E, names);
  end
  s = char(lines);
end

function names = default_names(N)
  names = cell(1, N);
  for k = 1:N
    names{k} = sprintf('x%d', k);
  end
end

function t = entry_text(c, E, names)
  nz = find(c ~= 0);
  if isempty(nz)
    t = '0';
    return
  end
  t = '';
  for j = nz
    mono = monomial_text(E(j, :), names);
    [sgn, mag] = coefficient_text(c(j), ~isempty(mono));
    if isempty(t)
      if sgn == '-'
        t = '-';
      end
    else
      t = [t ' ' sgn ' '];
    end
    if isempty(mag)
      t = [t mono];
    elseif isempty(mono)
      t = [t mag];
    else
      t = [t mag '*' mono];
    end
  end
end

function [sgn, mag] = coefficient_text(v, has_monomial)
% The sign and the magnitude of a term's coefficient; a magnitude 1 in
% front of a monomial is left out.
  re = real(v);
  im = imag(v);
  sgn = '+';
  if im == 0 || re == 0
    x = re + im;
    if x < 0
      sgn = '-';
    end
    mag = sprintf('%.15g', abs(x));
    if im ~= 0
      mag = [mag 'i'];
    elseif has_monomial && abs(x) == 1
      mag = '';
    end
  else
    mag = sprintf('(%.15g%+.15gi)', re, im);
  end
end

function t = monomial_text(e, names)
  t = '';
  for k = find(e)
    if ~isempty(t)
      t = [t '*'];
    end
    if e(k) == 1
      t = [t names{k}];
    else
      t = [t names{k} sprintf('^%d', e(k))];
    end
  end
end

%!test
%! x = tpoly (2, 3);
%! assert (char (1 + 2 * x(1) - 3 * x(1) .^ 2 .* x(2)), '1 + 2*x1 - 3*x1^2*x2');
%! assert (char (-x(2) + 0.5 * x(1) .* x(2), {'q', 'p'}), '-p + 0.5*q*p');
%! assert (char ([x(1); 0; 2i * x(2) - (1 - 1i)]), char ({'x1'; '0'; '(-1+1i) + 2i*x2'}));
%!error <names must be a cell array of 2 strings> char (tpoly (2, 1), {'a'})
%!test
%! % a tolerance hides rounding noise, names or not
%! x = tpoly (2, 3);
%! F = [x(1) + 1e-16 * x(2) .^ 2; 2 - 1e-17i * x(1)];
%! assert (char (F, 1e-12), char ({'x1'; '2'}));
%! assert (char (F, {'q', 'p'}, 1e-12), char ({'q'; '2'}));
%! assert (char (F, 0), char (F));
%!error id=polytrunc:char:tol char (tpoly (2, 1), {'a', 'b'}, -1)
%!error id=polytrunc:char:tol char (tpoly (2, 1), [1 2])
