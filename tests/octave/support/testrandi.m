function x = testrandi(range, varargin)
  % x = testrandi(hi, m, n) or testrandi([lo hi], m, n): integers uniform on
  % 1..hi or lo..hi, drawn from testrng (randi's forms; m, n default to 1).
  if isscalar(range)
    range = [1 range];
  end
  if isempty(varargin)
    varargin = {1, 1};
  end
  x = range(1) + floor(testrng(varargin{:}) * (range(2) - range(1) + 1));
end
