function H = nf_echelon(R, m)
% NF_ECHELON  Integer row echelon form of a lattice of resonance vectors.
%   H = nf_echelon(R, m): the rows of H span over the integers the same
%   lattice as the rows of R (integer vectors of m entries), in echelon
%   form: the first non-zero entry of each row (its pivot, positive) lies
%   right of the row above's. Only unimodular row operations are used (the
%   Euclidean algorithm on the pivot column), so integer combinations are
%   kept exactly: nf_in_lattice tests membership by back-substitution.
  if isempty(R)
    H = zeros(0, m);
    return;
  end
  if size(R, 2) ~= m
    error('polytrunc:normalform:resonances', ['normalform: ''resonances'' needs rows of %d ', ...
          'integers, one per mode, not %d.'], m, size(R, 2));
  end
  H = zeros(0, m);
  for col = 1:m
    live = find(R(:, col) ~= 0);
    while numel(live) > 1
      [~, k] = min(abs(R(live, col)));
      piv = live(k);
      for r = live(:).'
        if r ~= piv
          R(r, :) = R(r, :) - round(R(r, col) / R(piv, col)) * R(piv, :);
          if abs(R(r, col)) >= abs(R(piv, col))
            R(r, :) = R(r, :) - sign(R(r, col) * R(piv, col)) * R(piv, :);
          end
        end
      end
      live = find(R(:, col) ~= 0);
    end
    if ~isempty(live)
      row = R(live, :) * sign(R(live, col));
      H = [H; row]; %#ok<AGROW>
      R(live, :) = [];
    end
  end
end
