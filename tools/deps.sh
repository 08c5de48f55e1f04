#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and
# this machine lacks. Needs root (or sudo) only when something is missing.
# Works on Debian 12 (bookworm), 13 (trixie) and unstable alike.
set -euo pipefail

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_file() { [ -e "$1" ]; }

have_cmd cmake || need+=(cmake)
have_cmd ninja || need+=(ninja-build)
have_cmd g++ || need+=(g++)
have_cmd clang++ || need+=(clang)
have_file /usr/include/gtest/gtest.h || need+=(libgtest-dev)
have_file /usr/include/benchmark/benchmark.h || need+=(libbenchmark-dev)
have_cmd octave-cli || need+=(octave)
# pkg install runs make on the package's Makefile.
have_cmd make || need+=(make)
have_cmd mkoctfile || need+=(OCTAVE_DEV)
# The cookbook's pictures: Octave draws off screen through gnuplot.
have_cmd gnuplot || need+=(gnuplot-nox)
have_file /usr/share/fonts/opentype/freefont/FreeSans.otf || need+=(fonts-freefont-otf)
# libFuzzer and the sanitizer runtimes for clang.
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
    need+=(libclang-rt-dev)

if [ ${#need[@]} -eq 0 ]; then
    exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q

# Octave's headers and mkoctfile are in octave-dev from Debian 12 on (where
# liboctave-dev is left as a transitional name); Debian 13 and unstable have
# no liboctave-dev, older releases only it. The archive just read decides.
octave_dev_package() {
    if apt-cache madison octave-dev 2>/dev/null | grep -q .; then
        echo octave-dev
    else
        echo liboctave-dev
    fi
}
for i in "${!need[@]}"; do
    if [ "${need[$i]}" = OCTAVE_DEV ]; then need[$i]=$(octave_dev_package); fi
done

echo "Installing: ${need[*]}"
$SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
