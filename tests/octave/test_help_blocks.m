function test_help_blocks()
  % Octave only: runs the %! blocks through Octave's test.
  % The tests in the help file of every function whose plug-in is on the
  % path (what `test pows` runs for a user), and the help file's place
  % beside its plug-in; the functions are the plug-ins of this source tree.
  srcroot = fileparts(fileparts(fileparts(mfilename('fullpath'))));
  run_help_tests(plugin_names(srcroot));
end
