function names = plugin_names(srcroot)
  % The plug-ins of the source tree: the folders of plugins/ that hold a .cpp.
  entries = dir(fullfile(srcroot, 'plugins'));
  names = {};
  for k = 1:numel(entries)
    e = entries(k);
    if e.isdir && e.name(1) ~= '.' && ~isempty(dir(fullfile(srcroot, 'plugins', e.name, '*.cpp')))
      names{end + 1} = e.name;
    end
  end
  names = sort(names);
end
