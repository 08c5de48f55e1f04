function kb = resident_kb()
  % kb = resident_kb(): the resident size of this process in kB (VmRSS in
  % /proc/self/status, Linux); callers check that the file exists first.
  status = fileread('/proc/self/status');
  t = regexp(status, 'VmRSS:\s*(\d+)', 'tokens');
  kb = str2double(t{1}{1});
end
