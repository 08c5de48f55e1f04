function run_help_tests(names)
  % Octave only: runs the %! blocks through Octave's test.
  % run_help_tests(names): for every name whose plug-in is on the path, its
  % help file must sit beside the plug-in and begin with "NAME  summary",
  % and the tests inside it (test <name>) must all pass. Names without a
  % plug-in are reported and skipped.
  failures = {};
  for k = 1:numel(names)
    name = names{k};
    if exist(name) ~= 3
      fprintf('%-8s no plug-in on the path, skipped\n', name);
      continue;
    end
    try
      problem = check_help_file(name);
      if isempty(problem)
        problem = run_tests_of(name);
      end
    catch err
      problem = err.message;
    end
    if ~isempty(problem)
      failures{end + 1} = sprintf('%s: %s', name, problem);
    end
  end
  if ~isempty(failures)
    error('run_help_tests:failed', '%s\n', failures{:});
  end
end

function problem = run_tests_of(name)
  problem = '';
  [passed, total] = test(name, 'quiet', stdout);
  fprintf('%-8s %d of %d help-file tests pass\n', name, passed, total);
  if total == 0
    problem = 'has no tests';
  elseif passed < total
    problem = sprintf('fails %d of %d tests', total - passed, total);
  end
end

function problem = check_help_file(name)
  problem = '';
  helpfile = fullfile(fileparts(which(name)), [name '.m']);
  if ~exist(helpfile, 'file')
    problem = sprintf('no help file beside the plug-in (%s)', helpfile);
    return;
  end
  text = get_help_text(name);
  if ~strncmp(strtrim(text), [upper(name) '  '], numel(name) + 2)
    problem = 'help text does not start with its name and summary';
  end
end
