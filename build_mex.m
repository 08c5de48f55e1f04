function built = build_mex(outdir)
%BUILD_MEX  Build the toolbox's plug-ins with the host's mex command.
%   build_mex builds every plug-in whose sources exist into the folder
%   ./mex (below the current folder) and copies the help files (inst/*.m)
%   and the tpoly class folder (inst/@tpoly) beside them. build_mex(outdir) builds into outdir. built = build_mex(...)
%   returns the names of the plug-ins built, as a cell array.
%
%   Each plug-in is built from the shared sources core/*.cpp and
%   gateway/*.cpp and its own plugins/<name>/*.cpp, with the include
%   folders core, gateway and plugins/<name>. The shared sources are
%   compiled once and linked into every plug-in, so that each plug-in
%   keeps its own copy of the module state.
%
%   MATLAB: uses mex -R2017b (the separate-complex API these sources are
%   written for) and needs a C++17 compiler set up with mex -setup C++.
%   Octave: uses mkoctfile --mex (whose default API is the same).
%
%   Afterwards put the folder on the path:
%     build_mex('/path/to/mex'); addpath('/path/to/mex'); help pows
%
%   See also MEX.
if nargin < 1 || isempty(outdir)
  outdir = fullfile(pwd, 'mex');
end
outdir = absolute_path(outdir);
root = fileparts(mfilename('fullpath'));
names = plugin_names(root);
if isempty(names)
  error('build_mex:nosources', 'build_mex: no plug-in sources under %s', fullfile(root, 'plugins'));
end
ensure_folder(outdir);
objroot = tempname();
ensure_folder(objroot);
cleanup = onCleanup(@() remove_folder(objroot));

shared_inc = {['-I' fullfile(root, 'core')], ['-I' fullfile(root, 'gateway')]};
objects = [compile_objects(fullfile(root, 'core'), fullfile(objroot, 'core'), shared_inc), ...
           compile_objects(fullfile(root, 'gateway'), fullfile(objroot, 'gateway'), shared_inc)];
built = {};
failed = {};
for k = 1:numel(names)
  name = names{k};
  plugdir = fullfile(root, 'plugins', name);
  sources = source_files(plugdir);
  includes = [shared_inc, {['-I' plugdir]}];
  fprintf('build_mex: %s\n', name);
  try
    link_plugin(name, [sources, objects], includes, outdir);
    built{end + 1} = name; %#ok<AGROW>
  catch err
    fprintf(2, '%s\n', err.message);
    failed{end + 1} = name; %#ok<AGROW>
  end
end
copy_help_files(fullfile(root, 'inst'), outdir);
fprintf('build_mex: %d plug-ins in %s\n', numel(built), outdir);
clear cleanup;
if ~isempty(failed)
  error('build_mex:failed', 'build_mex: could not build %s', strjoin(failed, ', '));
end
end

function yes = in_octave()
yes = exist('OCTAVE_VERSION', 'builtin') == 5;
end

% Names of the folders under plugins/ that hold at least one .cpp file.
function names = plugin_names(root)
entries = dir(fullfile(root, 'plugins'));
names = {};
for k = 1:numel(entries)
  e = entries(k);
  if e.isdir && e.name(1) ~= '.' && ~isempty(source_files(fullfile(root, 'plugins', e.name)))
    names{end + 1} = e.name; %#ok<AGROW>
  end
end
names = sort(names);
end

function files = source_files(folder)
listing = dir(fullfile(folder, '*.cpp'));
files = cellfun(@(f) fullfile(folder, f), sort({listing.name}), 'UniformOutput', false);
end

% Compiles every .cpp of srcdir into objdir; returns the object files.
function objects = compile_objects(srcdir, objdir, includes)
ensure_folder(objdir);
sources = source_files(srcdir);
objects = cell(1, numel(sources));
for k = 1:numel(sources)
  [~, base] = fileparts(sources{k});
  if in_octave()
    objects{k} = fullfile(objdir, [base '.o']);
    run_mkoctfile([{'-c'}, includes, sources(k), {'-o', objects{k}}]);
  else
    mex('-R2017b', '-c', cxx17_flag(), includes{:}, sources{k}, '-outdir', objdir);
    found = [dir(fullfile(objdir, [base '.o'])); dir(fullfile(objdir, [base '.obj']))];
    if isempty(found)
      error('build_mex:noobject', 'build_mex: mex -c made no object for %s', sources{k});
    end
    objects{k} = fullfile(objdir, found(1).name);
  end
end
end

function link_plugin(name, inputs, includes, outdir)
if in_octave()
  run_mkoctfile([includes, inputs, export_options(), {'-o', fullfile(outdir, [name '.' mexext()])}]);
else
  mex('-R2017b', cxx17_flag(), includes{:}, inputs{:}, '-outdir', outdir, '-output', name);
end
end

% A plug-in exports only the symbols gateway/exports.map names, a GNU ld
% version script (Linux). MATLAB's mex applies a version script of its own
% with the same effect, and a second one would clash with it.
function options = export_options()
options = {};
if isunix() && ~ismac()
  root = fileparts(mfilename('fullpath'));
  options = {['-Wl,--version-script=' fullfile(root, 'gateway', 'exports.map')]};
end
end

% mkoctfile --mex with C++17 added to Octave's own compiler flags; raises
% an error with the compiler's output when the build fails.
function run_mkoctfile(args)
saved = getenv('CXXFLAGS');
flags = saved;
if isempty(flags)
  flags = mkoctfile('-p', 'CXXFLAGS');
end
setenv('CXXFLAGS', [strtrim(flags) ' -std=c++17']);
try
  [output, status] = mkoctfile('--mex', args{:});
catch err
  setenv('CXXFLAGS', saved);
  rethrow(err);
end
setenv('CXXFLAGS', saved);
if status ~= 0
  msg = 'build_mex: mkoctfile --mex failed (compiler messages above)';
  if ~isempty(strtrim(output))
    msg = [msg ':' char(10) output];
  end
  error('build_mex:compile', '%s', msg);
end
end

function flag = cxx17_flag()
if ispc()
  flag = 'COMPFLAGS=$COMPFLAGS /std:c++17';
else
  flag = 'CXXFLAGS=$CXXFLAGS -std=c++17';
end
end

% The help files: a .mex takes precedence over a same-named .m in one
% folder, so each .m beside its plug-in only serves help and test. The
% class folders (@tpoly, with its private functions) come along, so that
% the one folder on the path gives the class too.
function copy_help_files(instdir, outdir)
listing = dir(fullfile(instdir, '*.m'));
for k = 1:numel(listing)
  copy_or_fail(fullfile(instdir, listing(k).name), outdir);
end
classes = dir(fullfile(instdir, '@*'));
for k = 1:numel(classes)
  if classes(k).isdir
    target = fullfile(outdir, classes(k).name);
    ensure_folder(target);
    copy_or_fail(fullfile(instdir, classes(k).name, '*'), target);
  end
end
end

function copy_or_fail(from, to)
[ok, msg] = copyfile(from, to);
if ~ok
  error('build_mex:copy', 'build_mex: cannot copy %s: %s', from, msg);
end
end

function p = absolute_path(p)
if ~(any(p(1) == '/\') || (numel(p) > 1 && p(2) == ':'))
  p = fullfile(pwd, p);
end
end

function ensure_folder(p)
if ~exist(p, 'dir')
  [ok, msg] = mkdir(p);
  if ~ok
    error('build_mex:mkdir', 'build_mex: cannot create %s: %s', p, msg);
  end
end
end

function remove_folder(p)
if exist(p, 'dir')
  if in_octave()
    confirm_recursive_rmdir(false, 'local');
  end
  rmdir(p, 's');
end
end
