function np = phase_pairs(np, N, fname, subject, call, least)
% np = phase_pairs(np, N, fname, subject, call, least): the number of
% pairs (x_i, p_i) that lead the N variables: N/2 when np is empty (N
% even), else np checked to be a whole number from least to N/2. subject
% ('H has') and call ('hamfield(H, np)') word the messages of fname.
  if isempty(np)
    if mod(N, 2) ~= 0
      error(['polytrunc:' fname ':np'], ['%s: %s %d variables, an odd number; say how many ', ...
            'of them form the pairs (x_i, p_i): %s.'], fname, subject, N, call);
    end
    np = N / 2;
    return
  end
  if ~isnumeric(np) || ~isscalar(np) || ~isreal(np) || ~isfinite(np) || np ~= fix(np) || ...
     np < least || 2 * np > N
    error(['polytrunc:' fname ':np'], ['%s: np, the number of pairs (x_i, p_i), must be a ', ...
          'whole number from %d to %d, half the number of variables at most.'], fname, least, ...
          floor(N / 2));
  end
end
