function sz = shape_args(args, op)
% sz = shape_args(args, op): the [m n] of the size arguments args of
% repmat or resize (m; m, n; [m n]; trailing sizes 1 allowed), finite
% real integers >= 0; one error, named after op, for anything else.
  ok = ~isempty(args);
  v = [];
  for k = 1:numel(args)
    a = args{k};
    if ~isnumeric(a) || issparse(a) || ~isreal(a) || ~(isvector(a) || isscalar(a)) || ...
       ~all(isfinite(a(:))) || any(a(:) < 0) || any(a(:) ~= fix(a(:))) || ...
       (numel(args) > 1 && ~isscalar(a))
      ok = false;
      break
    end
    v = [v, double(a(:).')]; %#ok<AGROW>
  end
  if ok && isscalar(v)
    v = [v v];
  end
  if ~ok || numel(v) < 2 || any(v(3:end) ~= 1)
    error(['polytrunc:' op ':shape'], ['%s: give the sizes as m, as m, n or as [m n], ', ...
          'finite integers >= 0; a tpoly array has two dimensions.'], op);
  end
  sz = v(1:2);
end
