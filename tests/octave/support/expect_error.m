function expect_error(f, expected)
  % expect_error(f, expected): calling f() must raise exactly the text
  % expected. Octave puts "name: " before a plug-in's message; one such
  % prefix is stripped before comparing.
  try
    f();
  catch err
    msg = strip_plugin_prefix(err.message);
    if ~strcmp(msg, expected)
      error('expect_error:mismatch', 'wrong message for %s\n  got:      %s\n  expected: %s', ...
            func2str(f), msg, expected);
    end
    return;
  end
  error('expect_error:none', 'no error raised by %s (expected: %s)', func2str(f), expected);
end

function msg = strip_plugin_prefix(msg)
  k = strfind(msg, ': ');
  if ~isempty(k) && k(1) > 1 && ~strncmp(msg, 'ERROR', 5)
    msg = msg(k(1) + 2:end);
  end
end
