function check_build_mex(srcroot)
  % Octave only: builds with build_mex.m through Octave's mkoctfile.
  % check_build_mex(srcroot): build_mex.m builds every plug-in of the source
  % tree into a fresh folder, and the end-to-end tests (tests/octave/test_*.m)
  % pass against that folder alone.
  outdir = tempname();
  addpath(srcroot);
  cleanup = onCleanup(@() remove_build(outdir));
  built = build_mex(outdir);
  expected = plugin_names(srcroot);
  if ~isequal(sort(built), expected)
    error('check_build_mex:plugins', 'built %s, expected %s', strjoin(built, ' '), ...
          strjoin(expected, ' '));
  end
  check_exports(outdir, expected);
  addpath(outdir);
  for k = 1:numel(expected)
    if ~strcmp(fileparts(which(expected{k})), outdir)
      error('check_build_mex:path', '%s does not resolve to %s', expected{k}, outdir);
    end
  end
  run_octave_tests(fullfile(srcroot, 'tests', 'octave'));
end

function run_octave_tests(testdir)
  tests = dir(fullfile(testdir, 'test_*.m'));
  failures = {};
  for k = 1:numel(tests)
    [~, name] = fileparts(tests(k).name);
    try
      feval(name);
      fprintf('ok      %s\n', name);
    catch err
      fprintf('FAILED  %s\n%s\n', name, err.message);
      failures{end + 1} = name;
    end
  end
  if ~isempty(failures)
    error('check_build_mex:tests', 'failed against the build_mex.m plug-ins: %s', ...
          strjoin(failures, ' '));
  end
  fprintf('%d end-to-end tests pass against the build_mex.m plug-ins\n', numel(tests));
end

function remove_build(outdir)
  clear mex
  rmpath(outdir);
  confirm_recursive_rmdir(false, 'local');
  if exist(outdir, 'dir')
    rmdir(outdir, 's');
  end
end
