function z = testrandn(varargin)
  % z = testrandn(m, n): m-by-n standard normal draws from testrng (the
  % sizes as for testrng), by the Box-Muller transform sqrt(-2 log u)
  % cos(2 pi v) of two uniform draws u, v.
  u = testrng(varargin{:});
  v = testrng(varargin{:});
  z = sqrt(-2 * log(u)) .* cos(2 * pi * v);
end
