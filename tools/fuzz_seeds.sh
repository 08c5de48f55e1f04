#!/usr/bin/env bash
# Renews the seed corpora fuzz/seeds/<name> from the campaign corpora that
# tools/coverage.sh SECONDS leaves in build-san/fuzz/campaign_<name>/corpus:
# keeps the inputs that decode to a valid call as drawn (neither broken nor
# arbitrary) and succeed, then lets libFuzzer's merge keep those that add
# coverage.
#
#   tools/fuzz_seeds.sh [NAME...]     default: every plug-in with a campaign corpus
set -uo pipefail
cd "$(dirname "$0")/.."
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for d in build-san/fuzz/campaign_*/corpus; do
        [ -d "$d" ] && names+=("$(basename "$(dirname "$d")" | sed 's/^campaign_//')")
    done
fi
for p in "${names[@]}"; do
    fuzzer=build-san/fuzz/fuzz_$p
    corpus=build-san/fuzz/campaign_$p/corpus
    valid=build-san/fuzz/valid_$p
    rm -rf "$valid" && mkdir -p "$valid"
    # The first byte chooses the reading: below 192 a call valid as drawn.
    files=()
    for f in "$corpus"/*; do
        b=$(od -An -tu1 -N1 "$f" | tr -d ' ')
        [ -n "$b" ] && [ "$b" -lt 192 ] && files+=("$f")
    done
    [ ${#files[@]} -eq 0 ] && continue
    FUZZ_VERBOSE=1 "$fuzzer" -runs=1 "${files[@]}" 2>&1 |
        awk '/^Running: /{f=$2} / outputs of .*: ok$/ && !/broken|arbitrary/ {print f}' |
        sort -u | xargs -r cp -t "$valid"
    rm -rf "fuzz/seeds/$p" && mkdir -p "fuzz/seeds/$p"
    "$fuzzer" -merge=1 -max_len=2048 "fuzz/seeds/$p" "$valid" >/dev/null 2>&1
    echo "$p: $(ls "fuzz/seeds/$p" | wc -l) seeds from $(ls "$valid" | wc -l) valid calls"
done
