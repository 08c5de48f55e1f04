#!/usr/bin/env bash
# Set-up and main job: installs what is missing, builds the Octave plug-ins
# into build/mex and runs the demonstration in Octave.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}"
octave-cli --no-gui --norc --quiet --no-history \
    --eval "addpath('$PWD/build/mex'); cd('examples'); lorenz_taylor_map"
