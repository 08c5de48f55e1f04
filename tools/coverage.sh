#!/usr/bin/env bash
# Line coverage of core/ and plugins/ reached by the fuzzers, with clang's
# source-based coverage (llvm-profdata and llvm-cov of the installed clang).
#
#   tools/coverage.sh [SECONDS]
#
# With SECONDS (e.g. 600), first a fuzz campaign: every plug-in's fuzzer of
# the sanitizer build (build-san) runs SECONDS in parallel, at the lowest
# priority, from its seeds into build-san/fuzz/campaign_<name>; a finding
# stops that fuzzer and is reported. Then, with or without a campaign, the
# corpora (seeds and campaign) are replayed once through fuzzers built with
# coverage instrumentation (build-cov), and the script prints the line
# coverage of every file of core/ and plugins/, the total, and the functions
# of core/ and plugins/ that no input entered.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-0}
jobs=4
ver=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)
profdata=$(command -v llvm-profdata-"$ver" || command -v llvm-profdata)
llvmcov=$(command -v llvm-cov-"$ver" || command -v llvm-cov)
plugins=$(ls -d plugins/*/ | xargs -n1 basename)

if [ "$seconds" -gt 0 ]; then
    cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
        -DPOLY_SANITIZE=ON -DPOLY_FUZZ=ON >/dev/null || exit 1
    cmake --build build-san -j"$jobs" >/dev/null || exit 1
    for p in $plugins; do
        dir=build-san/fuzz/campaign_$p
        mkdir -p "$dir/corpus"
        (cd "$dir" && nice -n 19 "$root/build-san/fuzz/fuzz_$p" -max_total_time="$seconds" \
            -max_len=2048 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
            corpus "$root/fuzz/seeds/$p" >log 2>&1
         echo "campaign $p: exit $? ($(grep -h 'number_of_executed_units' log | awk '{print $2}') runs)") &
    done
    wait
fi

cmake -S . -B build-cov -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DPOLY_FUZZ=ON -DPOLY_COVERAGE=ON -DPOLY_TESTS=OFF >/dev/null || exit 1
cmake --build build-cov -j"$jobs" --target $(for p in $plugins; do echo fuzz_$p; done) >/dev/null || exit 1
rm -rf build-cov/profiles && mkdir -p build-cov/profiles
objects=()
for p in $plugins; do
    dirs=()
    for d in fuzz/seeds/$p build-san/fuzz/campaign_$p/corpus build-san/fuzz/run_$p/corpus; do
        [ -d "$d" ] && dirs+=("$d")
    done
    [ ${#dirs[@]} -eq 0 ] && continue
    LLVM_PROFILE_FILE="build-cov/profiles/$p.profraw" nice build-cov/fuzz/fuzz_"$p" -runs=0 \
        -max_len=2048 -rss_limit_mb=4096 "${dirs[@]}" >build-cov/profiles/$p.log 2>&1
    objects+=(-object "build-cov/fuzz/fuzz_$p")
done
"$profdata" merge -sparse build-cov/profiles/*.profraw -o build-cov/profiles/all.profdata || exit 1
sources=("$root"/core "$root"/plugins)
"$llvmcov" report "${objects[@]:1}" -instr-profile=build-cov/profiles/all.profdata "${sources[@]}" |
    sed "s|$root/||"
"$llvmcov" export -summary-only=false -skip-expansions "${objects[@]:1}" \
    -instr-profile=build-cov/profiles/all.profdata "${sources[@]}" >build-cov/profiles/all.json
python3 - "$root" build-cov/profiles/all.json <<'PY'
import json, sys
root, path = sys.argv[1], sys.argv[2]
data = json.load(open(path))["data"][0]
missed = sorted({f["name"] for f in data["functions"] if f["count"] == 0 and
                 any(fn.startswith(root + "/core/") or fn.startswith(root + "/plugins/")
                     for fn in f["filenames"])})
t = data["totals"]["lines"]
print("core/ and plugins/: %d of %d lines, %.1f%%" % (t["covered"], t["count"], t["percent"]))
print("functions never entered: %s" % (", ".join(missed) if missed else "none"))
PY
