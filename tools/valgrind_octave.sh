#!/usr/bin/env bash
# The Octave end-to-end suites (tests/octave/test_*.m) once each under
# valgrind memcheck, against the plug-ins of the normal build (build/mex).
# Not part of tools/test.sh: it takes several minutes.
#
#   tools/valgrind_octave.sh [SUITE...]     e.g. tools/valgrind_octave.sh test_pows
#
# Octave's own noise is suppressed by tools/valgrind/octave.supp. Every error
# that remains (invalid reads and writes, uses of uninitialised values,
# definitely lost blocks) is printed; one whose stack passes through a
# plug-in (a .mex object, or a source file of core/, gateway/ or plugins/)
# or through Octave's MEX layer is a finding and fails the run. test_complex_growth is left out: its 1e5
# calls per plug-in are far too slow under valgrind, and the leak it guards
# against is a definitely lost block here anyway.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
suites=("$@")
if [ ${#suites[@]} -eq 0 ]; then
    for t in tests/octave/test_*.m; do
        name=$(basename "$t" .m)
        [ "$name" = test_complex_growth ] || suites+=("$name")
    done
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build build -j4 >/dev/null || exit 1
mkdir -p build/valgrind
ours=$(cd "$root" && ls core gateway plugins/* | grep '\.cpp$' | sed 's/\.cpp$//' | sort -u |
       paste -sd'|')
status=0
for s in "${suites[@]}"; do
    log=build/valgrind/$s.log
    nice valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite --keep-debuginfo=yes \
        --errors-for-leak-kinds=definite --num-callers=40 \
        --suppressions=tools/valgrind/octave.supp --log-file="$log" \
        octave-cli --no-gui --norc --quiet --no-history \
        --eval "addpath('$root/build/mex'); addpath('$root/tests/octave'); addpath('$root/tests/octave/support'); $s();" >/dev/null 2>&1
    rc=$?
    python3 - "$log" "$ours" "$s" "$rc" <<'PY'
import re, sys
log, ours, suite, rc = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
text = open(log).read()
pid = re.search(r"^==(\d+)==", text, re.M).group(1)
lines = [l[len(pid) + 4:] for l in text.splitlines() if l.startswith("==%s==" % pid)]
# Error records: a line that starts a description, then its stack, then a blank.
records, cur = [], []
for l in lines:
    if not l.strip():
        if cur: records.append(cur)
        cur = []
    else:
        cur.append(l)
if cur: records.append(cur)
errors = [r for r in records if re.match(r"(Invalid|Conditional|Use of uninit|Syscall param|Mismatched|"
                                        r"Source and destination|Argument|.*definitely lost)", r[0])]
# A plug-in frame, or a frame of Octave's MEX layer (reached only from one).
plugin = re.compile(r"\.mex\)|\b(%s)\.cpp:\d+|\bmxArray|\bmex[A-Z]|\bmx[A-Z]" % ours)
found = [r for r in errors if any(plugin.search(l) for l in r)]
summary = re.findall(r"ERROR SUMMARY: (\d+) errors from (\d+) contexts \(suppressed: (\d+)", text)
total, contexts, suppressed = summary[-1] if summary else ("?", "?", "?")
print("%s: octave exit %d, %s errors (%s suppressed as Octave's own), %d through a plug-in"
      % (suite, rc, total, suppressed, len(found)))
for r in errors:
    print("  %s %s" % ("FINDING:" if r in found else "octave:", r[0]))
    for l in r[1:8]: print("      " + l.strip())
sys.exit(1 if found or rc != 0 else 0)
PY
    [ $? -eq 0 ] || status=1
done
exit $status
