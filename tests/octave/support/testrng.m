function u = testrng(varargin)
  % The tests' own random stream, the same on every Octave release (a seeded
  % stream of Octave's randi is not: Octave 11 changed randi). Park and
  % Miller's minimal standard generator with multiplier 48271: the state s
  % runs through 1..p-1, p = 2^31 - 1, as s <- 48271 s mod p, each product
  % exact in doubles (48271 p < 2^53); a draw is s / p, in (0, 1).
  %   testrng("seed", s)   restarts the stream from the state mod(s, p - 1) + 1
  %   u = testrng(m, n)    m-by-n draws uniform on (0, 1), column by column
  %   u = testrng()        one draw
  persistent state
  p = 2147483647;
  if isempty(state)
    state = 1;
  end
  if nargin == 2 && ischar(varargin{1})
    state = mod(varargin{2}, p - 1) + 1;
    return;
  end
  dims = [varargin{:}];
  if isempty(dims)
    dims = [1 1];
  elseif isscalar(dims)
    dims = [dims dims];
  end
  u = zeros(dims);
  for k = 1:numel(u)
    state = mod(48271 * state, p);
    u(k) = state / p;
  end
end
