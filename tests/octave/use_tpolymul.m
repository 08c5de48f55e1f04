function use_tpolymul()
  % use_tpolymul(): puts the stand-in for the compiled tpolymul on the path
  % when the compiled one is not there.
  if exist("tpolymul") != 3
    addpath(fullfile(fileparts(mfilename("fullpath")), "standin"));
  end
end
