function check_exports(folder, names)
  % Octave only: compares the plug-ins' symbols with a bare plug-in built by mkoctfile.
  % check_exports(folder, names): each plug-in names{k} in folder exports
  % exactly mexFunction and mexVersion, plus whatever this Octave's own
  % mkoctfile --mex puts into a bare plug-in besides its mexFunction (the
  % SOVERSION marker from Octave 11 on, nothing before). Where the linker
  % cannot restrict the exports (not GNU ld), nothing is checked.
  if ~isunix() || ismac()
    fprintf('exports: not an ELF host, not checked\n');
    return;
  end
  wanted = union({'mexFunction', 'mexVersion'}, setdiff(bare_plugin_symbols(), {'mexFunction'}));
  wanted = wanted(:).';
  problems = {};
  for k = 1:numel(names)
    file = fullfile(folder, [names{k} '.' mexext()]);
    got = dynamic_symbols(file);
    got = got(:).';
    if ~isequal(got, wanted)
      problems{end + 1} = sprintf('%s exports %s; expected %s', file, strjoin(got, ' '), ...
                                  strjoin(wanted, ' '));
    end
  end
  if ~isempty(problems)
    error('check_exports:symbols', '%s\n', problems{:});
  end
  fprintf('exports: %d plug-ins export only %s\n', numel(names), strjoin(wanted, ' '));
end

% The defined dynamic symbols of a shared object, sorted.
function names = dynamic_symbols(file)
  [status, out] = system(sprintf('nm -D --defined-only --format=posix ''%s''', file));
  if status ~= 0
    error('check_exports:nm', 'nm failed on %s:\n%s', file, out);
  end
  lines = strsplit(strtrim(out), char(10));
  lines = lines(~cellfun(@isempty, lines));
  names = sort(cellfun(@(l) strtok(l), lines, 'UniformOutput', false));
end

% What the host's build tool adds to a plug-in that defines mexFunction alone.
function names = bare_plugin_symbols()
  dir = tempname();
  mkdir(dir);
  here = cd(dir);
  cleanup = onCleanup(@() leave_folder(here, dir));
  src = fullfile(dir, 'bare.cpp');
  fid = fopen(src, 'w');
  fprintf(fid, '#include "mex.h"\nvoid mexFunction (int, mxArray **, int, const mxArray **) {}\n');
  fclose(fid);
  out = fullfile(dir, ['bare.' mexext()]);
  [text, status] = mkoctfile('--mex', src, '-o', out);
  if status ~= 0
    error('check_exports:bare', 'mkoctfile --mex failed on a bare plug-in:\n%s', text);
  end
  names = dynamic_symbols(out);
end

function leave_folder(here, dir)
  cd(here);
  confirm_recursive_rmdir(false, 'local');
  rmdir(dir, 's');
end
