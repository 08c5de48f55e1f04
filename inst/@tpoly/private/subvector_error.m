function subvector_error(op, n1, n2)
  % subvector_error(op, n1, n2): the error for operands over different
  % sub-vectors, which would pair up the wrong variables.
  error('polytrunc:subvectors', ['%s: the operands have different sub-vectors ', ...
        '(n = [%s ] and [%s ]); build both over the same sub-vectors n.'], op, ...
        sprintf(' %d', n1), sprintf(' %d', n2));
end
