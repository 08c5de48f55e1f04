function post_install(desc)
  % pkg installs compiled files into an architecture folder and .m files
  % into the package folder; help and test of a plug-in read the same-named
  % .m in the plug-in's own folder, so each help file moves there.
  arch = [__octave_config_info__("canonical_host_type"), "-", ...
          __octave_config_info__("api_version")];
  archdir = fullfile(desc.archprefix, arch);
  plugins = dir(fullfile(archdir, ["*." mexext()]));
  for k = 1:numel(plugins)
    [~, name] = fileparts(plugins(k).name);
    helpfile = fullfile(desc.dir, [name ".m"]);
    if exist(helpfile, "file")
      [ok, msg] = movefile(helpfile, archdir);
      if !ok
        error("post_install: cannot move %s to %s: %s", helpfile, archdir, msg);
      end
    end
  end
end
