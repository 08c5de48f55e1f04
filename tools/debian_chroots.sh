#!/usr/bin/env bash
# Runs the set-up and every test on the newer Debian releases, each in a
# chroot of its own:
#
#   tools/debian_chroots.sh [release ...]     (default: trixie sid)
#
# For each release it builds the chroot with debootstrap from Debian's
# archive (once; later runs reuse it), installs there what tools/deps.sh
# installs, copies this working tree into it and runs tools/setup.sh and
# tools/test.sh as the README says. It prints one line per release with its
# Octave version and the outcome; the full output goes to a log beside the
# chroots. Needs root. Slow (a first run downloads about 1 GB per release),
# so it is run by hand after changes to the build, not by .ci/run.
#
#   CHROOT_ROOT   where the chroots and logs live (default /var/tmp/polytrunc-chroots;
#                 keep it outside the source tree)
#   MIRROR        Debian archive (default: the one this machine's apt sources use)
#   JOBS          parallel build and test jobs in each chroot (default 4)
#   FUZZ_SECONDS  passed on to tools/test.sh
set -uo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
root=${CHROOT_ROOT:-/var/tmp/polytrunc-chroots}
# The archive this machine's apt already uses: the first main-archive URI of
# its sources (deb822 or one-line form).
host_mirror() {
    cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null |
        grep -v '^[[:space:]]*#' |
        grep -o -E '(https?|file)://[^ ]*/debian/?( |$)' | head -n 1 | tr -d ' '
}
mirror=${MIRROR:-$(host_mirror)}
if [ -z "$mirror" ]; then
    echo "debian_chroots.sh: no Debian archive in this machine's apt sources; set MIRROR" >&2
    exit 2
fi
jobs=${JOBS:-4}
releases=("$@")
[ ${#releases[@]} -gt 0 ] || releases=(trixie sid)

if [ "$(id -u)" -ne 0 ]; then
    echo "debian_chroots.sh: needs root (debootstrap, chroot, mount)" >&2
    exit 2
fi
case "$root/" in
"$src"/*)
    echo "debian_chroots.sh: CHROOT_ROOT must lie outside the source tree" >&2
    exit 2
    ;;
esac
mkdir -p "$root/logs"
root=$(cd "$root" && pwd)

# The chroot keeps the device nodes debootstrap made; nothing of the host's
# /dev is bound in, so nothing mounted below it can reach the host's tree.
# Every mount made is recorded, and the exit trap takes them all down again,
# innermost first, however the script ends, and then checks with findmnt
# that none is left. A command in a chroot runs in a session of its own, so
# that an interrupt can stop it (and all it started) before the unmounting.
mounts=()
child=""
unmount_all() {
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[$i]}" 2>/dev/null || umount -l "${mounts[$i]}"
    done
    mounts=()
}
finish() {
    local status=$? left
    unmount_all
    left=$(findmnt -rn -o TARGET | grep -F "$root/")
    if [ -n "$left" ]; then
        echo "debian_chroots.sh: mounts left behind:" $left >&2
        status=1
    fi
    exit $status
}
interrupted() {
    if [ -n "$child" ]; then
        kill -TERM -- "-$child" 2>/dev/null || kill -TERM "$child" 2>/dev/null
        wait "$child" 2>/dev/null
    fi
    exit 130
}
trap finish EXIT
trap interrupted INT TERM

mount_into() { # mount_into <target> <mount arguments ...>
    local target=$1
    shift
    mount "$@" "$target" && mounts+=("$target")
}

make_chroot() { # make_chroot <release> <dir> <log>
    local rel=$1 dir=$2 log=$3
    if [ ! -e "$dir/.debootstrap-complete" ]; then
        rm -rf "$dir"
        debootstrap --variant=minbase "$rel" "$dir" "$mirror" >>"$log" 2>&1 || return 1
        touch "$dir/.debootstrap-complete"
    fi
    cp /etc/resolv.conf "$dir/etc/resolv.conf"
    # The Release file of an unstable snapshot carries a Valid-Until that
    # may have passed; apt in that chroot alone is told to accept it.
    if [ "$rel" = sid ] || [ "$rel" = unstable ]; then
        echo 'Acquire::Check-Valid-Until "false";' >"$dir/etc/apt/apt.conf.d/99valid-until"
    fi
}

# The working tree as it is (tracked files, less those deleted, and new ones
# not ignored; no build folders), copied to /root/polytrunc in the chroot.
copy_tree() { # copy_tree <dir>
    local dest=$1/root/polytrunc
    rm -rf "$dest" && mkdir -p "$dest" || return 1
    git -C "$src" ls-files -z --cached --others --exclude-standard |
        tar -C "$src" --null -T - --ignore-failed-read -cf - | tar -C "$dest" -xf -
}

in_chroot() { # in_chroot <dir> <command>
    local status
    setsid chroot "$1" /usr/bin/env -i HOME=/root PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
        LANG=C.UTF-8 JOBS="$jobs" FUZZ_SECONDS="${FUZZ_SECONDS:-45}" /bin/bash -c "$2" &
    child=$!
    wait "$child"
    status=$?
    child=""
    return $status
}

# "<passed>/<total>" from the ctest summary lines read, in their order.
ctest_counts() {
    sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' |
        awk '{printf "%s%d/%d", (NR > 1 ? ", " : ""), $2 - $1, $2}'
}

run_release() { # run_release <release>
    local rel=$1 dir=$root/$1 log=$root/logs/$1.log version setup tests
    : >"$log"
    if ! make_chroot "$rel" "$dir" "$log"; then
        echo "$rel: debootstrap failed (see $log)"
        return 1
    fi
    mount_into "$dir/proc" -t proc proc &&
        mount_into "$dir/sys" -t sysfs sysfs &&
        mount_into "$dir/dev/pts" -t devpts -o newinstance,ptmxmode=0666 devpts &&
        mount_into "$dir/dev/shm" -t tmpfs tmpfs || {
        echo "$rel: cannot mount into $dir"
        unmount_all
        return 1
    }
    copy_tree "$dir" >>"$log" 2>&1 &&
        in_chroot "$dir" "cd /root/polytrunc && tools/deps.sh" >>"$log" 2>&1
    local deps=$?
    version=$(in_chroot "$dir" "octave-cli --version 2>/dev/null | sed -n '1s/.*version //p'")
    setup=failed tests=failed
    if [ $deps -eq 0 ]; then
        echo "== tools/setup.sh" >>"$log"
        in_chroot "$dir" "cd /root/polytrunc && tools/setup.sh" >>"$log" 2>&1 && setup=passed
        echo "== tools/test.sh" >>"$log"
        local mark
        mark=$(wc -l <"$log")
        in_chroot "$dir" "cd /root/polytrunc && tools/test.sh" >>"$log" 2>&1 && tests=passed
        tests="$tests ($(tail -n +"$mark" "$log" | ctest_counts) tests: sanitizer, normal)"
    fi
    unmount_all
    if [ $deps -ne 0 ]; then
        echo "$rel: Octave ${version:-missing}: installing the dependencies failed (see $log)"
        return 1
    fi
    echo "$rel: Octave ${version:-missing}: tools/setup.sh $setup, tools/test.sh $tests"
    [ "$setup" = passed ] && [ "${tests%% *}" = passed ]
}

status=0
for rel in "${releases[@]}"; do
    run_release "$rel" || status=1
done
exit $status
