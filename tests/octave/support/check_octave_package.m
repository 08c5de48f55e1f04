function check_octave_package(archive, pkgname, srcroot)
  % Octave only: installs the package with Octave's pkg.
  % check_octave_package(archive, pkgname, srcroot): the package archive
  % installs into a temporary prefix (nothing outside it changes), loads,
  % provides every plug-in of the source tree with its help beside it, the
  % plug-ins export only their entry points, and the tests in every help file pass.
  root = tempname();
  mkdir(root);
  pkg('prefix', fullfile(root, 'share'), fullfile(root, 'lib'));
  pkg('local_list', fullfile(root, 'octave_packages'));
  pkg('global_list', fullfile(root, 'global_packages'));
  cleanup = onCleanup(@() remove_package(pkgname, root));
  pkg('install', '-local', archive);
  pkg('load', pkgname);
  names = plugin_names(srcroot);
  for k = 1:numel(names)
    where = which(names{k});
    if exist(names{k}) ~= 3 || ~strncmp(where, root, numel(root))
      error('check_octave_package:missing', '%s is not a plug-in of the installed package (%s)', ...
            names{k}, where);
    end
  end
  check_exports(fileparts(which(names{1})), names);
  run_help_tests(names);
  fprintf('package %s: %d functions installed, help and tests pass\n', pkgname, numel(names));
  check_installed_class_and_cookbook(root, srcroot);
end

function remove_package(pkgname, root)
  if any(strcmp(pkgname, cellfun(@(d) d.name, pkg('list'), 'UniformOutput', false)))
    pkg('unload', pkgname);
  end
  clear mex
  confirm_recursive_rmdir(false, 'local');
  rmdir(root, 's');
end

function check_installed_class_and_cookbook(root, srcroot)
  % The tpoly class and every example come from the installed package; the
  % map tests run against that class, and every example runs by name.
  names = [{'@tpoly/tpoly', '@tpoly/compose', 'polytrunc'}, example_names(srcroot)];
  for k = 1:numel(names)
    where = which(names{k});
    if ~strncmp(where, root, numel(root))
      error('check_octave_package:missing', '%s is not in the installed package (%s)', names{k}, ...
            where);
    end
  end
  test_tpoly_maps();
  examples = example_names(srcroot);
  for k = 1:numel(examples)
    evalc(examples{k});
    fprintf('%s runs from the package\n', examples{k});
  end
end

function names = example_names(srcroot)
  files = dir(fullfile(srcroot, 'examples', '*.m'));
  names = cellfun(@(f) f(1:end - 2), {files.name}, 'UniformOutput', false);
end

