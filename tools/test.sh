#!/usr/bin/env bash
# Every test: installs what is missing, builds the normal build (g++, Octave
# plug-ins, C++ tests against the test host, Octave end-to-end tests) and the
# checked build (clang++, AddressSanitizer + UBSan, fuzz smoke runs), and runs
# ctest in both. FUZZ_SECONDS sets the length of each fuzz run (default 45),
# JOBS the parallel build and test jobs (default: every core).
set -uo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh || exit 1
jobs=${JOBS:-$(nproc)}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build build -j"$jobs" || exit 1
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DPOLY_SANITIZE=ON -DPOLY_FUZZ=ON >/dev/null || exit 1
cmake --build build-san -j"$jobs" || exit 1

echo "== sanitizer build (ASan + UBSan) and fuzz smoke runs =="
(cd build-san && ctest -j"$jobs" --output-on-failure)
san=$?
echo "== normal build: C++ tests and Octave end-to-end tests =="
(cd build && ctest -j"$jobs" --output-on-failure)
normal=$?
[ "$san" -eq 0 ] && [ "$normal" -eq 0 ]
