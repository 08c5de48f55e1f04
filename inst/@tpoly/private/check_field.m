function check_field(fname, F, G, what)
% CHECK_FIELD  One error, named after the caller, unless G is a tpoly vector
%   field for the variables of the tpoly F: the same sub-vectors and one
%   component per variable. what names G in the message.
  if ~isa(F, 'tpoly') || ~isa(G, 'tpoly')
    error(['polytrunc:' fname ':nottpoly'], ['%s: both arguments must be tpoly, as from ', ...
          'tpoly(n, D).'], fname);
  end
  if numel(F.n) ~= numel(G.n) || any(F.n ~= G.n)
    error(['polytrunc:' fname ':subvectors'], ['%s: %s must have the sub-vectors of the ', ...
          'map it acts on ([%s] against [%s]); build both over the same tpoly(n, D).'], ...
          fname, what, num2str(G.n.'), num2str(F.n.'));
  end
  N = sum(F.n);
  if size(G.c, 1) ~= N
    error(['polytrunc:' fname ':components'], ['%s: %s must have one component per variable, ', ...
          '%d, not %d.'], fname, what, N, size(G.c, 1));
  end
end
