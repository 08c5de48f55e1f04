function test_tpoly_blocks()
  % Octave only: runs the %! blocks through Octave's test.
  % The test blocks of every method of the tpoly class (what `test
  % @tpoly/plus` runs for a user), from the class folder that sits beside
  % the plug-ins, and the help text of each method.
  folder = fileparts(which('@tpoly/tpoly'));
  if isempty(folder)
    error('test_tpoly_blocks:missing', 'the @tpoly class folder is not on the path');
  end
  files = dir(fullfile(folder, '*.m'));
  failures = {};
  for k = 1:numel(files)
    name = ['@tpoly/' files(k).name(1:end - 2)];
    text = get_help_text(name);
    if isempty(strtrim(text))
      failures{end + 1} = sprintf('%s: no help text', name);
      continue;
    end
    [passed, total] = test(name, 'quiet', stdout);
    fprintf('%-24s %d of %d tests pass\n', name, passed, total);
    if passed < total
      failures{end + 1} = sprintf('%s: fails %d of %d tests', name, total - passed, total);
    end
  end
  if ~isempty(failures)
    error('test_tpoly_blocks:failed', '%s\n', failures{:});
  end
end
