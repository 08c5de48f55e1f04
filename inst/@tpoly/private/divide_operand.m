function divide_operand(V, op, kind)
% divide_operand(V, op, kind): the one error, named after op, unless V is
% a tpoly or a numeric (or logical) array of two dimensions; kind is the
% word the message uses for those arrays ('matrices' or 'arrays').
  if ~isa(V, 'tpoly') && (~(isnumeric(V) || islogical(V)) || ndims(V) > 2)
    error(['polytrunc:' op ':operand'], ['%s: a tpoly divides and is divided only by tpoly ', ...
          'values and numeric %s, not by a %s.'], op, kind, class(V));
  end
end
