function [src, dst, w] = shift_map(n, d, k, step)
% SHIFT_MAP  Columns that a derivative or an antiderivative in x_k moves.
%   [src, dst, w] = shift_map(n, d, k, -1): the monomial of column src(j)
%   has x_k, and d/dx_k takes it to w(j) times the monomial of column
%   dst(j) (w the exponent of x_k).
%   [src, dst, w] = shift_map(n, d, k, +1): the monomial of column src(j) has
%   degree below d, and its antiderivative in x_k vanishing at x_k = 0 is
%   w(j) times the monomial of column dst(j) (w = 1/(exponent + 1)).
%   Columns over the sub-vectors n and degrees 0..d, in reduced order.
  persistent keys maps
  if isempty(keys)
    keys = {};
    maps = {};
  end
  key = sprintf('%d,', [step; k; d; n(:)]);
  hit = find(strcmp(keys, key), 1);
  if ~isempty(hit)
    [src, dst, w] = maps{hit}{:};
    return;
  end
  T = monomial_table(n, d);
  E = T.E;
  if step < 0
    src = find(E(:, k) >= 1);
    w = E(src, k);
  else
    src = find(sum(E, 2) < d);
    w = 1 ./ (E(src, k) + 1);
  end
  moved = E(src, :);
  moved(:, k) = moved(:, k) + step;
  [~, dst] = ismember(moved, E, 'rows');
  % One derivative and one antiderivative for every variable of a few shapes.
  keys = [{key}, keys(1:min(end, 63))];
  maps = [{{src, dst, w}}, maps(1:min(end, 63))];
end
