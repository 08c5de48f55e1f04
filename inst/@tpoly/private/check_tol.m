function check_tol(tol, op)
% check_tol(tol, op): the one error, named after op, unless tol is a
% tolerance for chop: one real number >= 0.
  if ~isnumeric(tol) || ~isscalar(tol) || ~isreal(tol) || isnan(tol) || tol < 0
    error(['polytrunc:' op ':tol'], ['%s: the tolerance must be one real number >= 0, as in ', ...
          '%s(F, 1e-12).'], op, op);
  end
end
