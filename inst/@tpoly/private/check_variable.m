function check_variable(fname, F, k)
% CHECK_VARIABLE  One error, named after the caller, unless k is the index of a
%   variable of the tpoly F: an integer from 1 to nvars(F).
  N = sum(F.n);
  if ~isnumeric(k) || ~isscalar(k) || ~isreal(k) || k ~= fix(k) || k < 1 || k > N
    error(['polytrunc:' fname ':index'], ['%s: the variable index k must be an integer from ', ...
          '1 to %d, the number of variables of F.'], fname, N);
  end
end
