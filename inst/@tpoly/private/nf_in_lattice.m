function in = nf_in_lattice(H, Q)
% NF_IN_LATTICE  Which integer vectors lie in a lattice in echelon form.
%   in = nf_in_lattice(H, Q): in(r) is true where row r of Q is an integer
%   combination of the rows of H (from nf_echelon); the zero vector always
%   is. Back-substitution, all rows of Q at once: each pivot fixes its
%   row's multiple, and what is left must vanish.
  in = true(size(Q, 1), 1);
  for i = 1:size(H, 1)
    col = find(H(i, :) ~= 0, 1);
    in = in & all(Q(:, 1:col - 1) == 0, 2);
    t = Q(:, col) / H(i, col);
    in = in & t == fix(t);
    t(~in) = 0;
    Q = Q - t * H(i, :);
  end
  in = in & all(Q == 0, 2);
end
