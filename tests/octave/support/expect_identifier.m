function expect_identifier(f, id)
  % expect_identifier(f, id): calling f() must raise an error whose
  % identifier is id, 'polytrunc:<function>:<what>', and whose message
  % begins with '<function>: ', the public function the user called.
  try
    f();
  catch err
    parts = strsplit(id, ':');
    if ~strcmp(err.identifier, id) || ~strncmp(err.message, [parts{2} ': '], numel(parts{2}) + 2)
      error('expect_identifier:mismatch', '%s: got %s (%s), expected %s', func2str(f), ...
            err.identifier, err.message, id);
    end
    return;
  end
  error('expect_identifier:none', 'no error from %s, expected %s', func2str(f), id);
end
