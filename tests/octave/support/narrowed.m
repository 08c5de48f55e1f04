function x = narrowed(x)
  % x = narrowed(x): x, made real when it is complex with every imaginary
  % part zero, as Octave hands back such a result of a plug-in.
  if iscomplex(x) && ~any(imag(x(:)))
    x = real(x);
  end
end
