function in = nf_inlattice(H, Q)
% NF_INLATTICE  Which integer vectors lie in a lattice in echelon form.
%   in = nf_inlattice(H, Q): in(r) is true where row r of Q is an integer
%   combination of the rows of H (from nf_echelon); the zero vector always
%   is. Back-substitution: each pivot fixes its row's multiple, and what is
%   left must vanish.
in = false(size(Q, 1), 1);
for r = 1:size(Q, 1)
  q = Q(r, :);
  for i = 1:size(H, 1)
    col = find(H(i, :) ~= 0, 1);
    if any(q(1:col - 1) ~= 0)
      break;
    end
    t = q(col) / H(i, col);
    if t ~= fix(t)
      break;
    end
    q = q - t * H(i, :);
  end
  in(r) = ~any(q);
end
end
