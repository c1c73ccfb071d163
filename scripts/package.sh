#!/usr/bin/env bash
# Builds the Debian package as a packager would, with Debian's own compiler
# and linker flags and every hardening feature, without tests; then checks
# the package with lintian and its programs for their hardening.
#   scripts/package.sh [BUILD_DIR]   (default build-package)
# Prints the path of the package.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-package}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DPELIK_BUILD_BENCHMARKS=OFF \
  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --parallel "$(nproc)" >&2
rm -f "$build"/planet-pelik_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/planet-pelik_*.deb)

lintian --fail-on error,warning "$deb" >&2

# Full RELRO with immediate binding, a position-independent executable, and
# the stack protector: what the flags above promise, checked in the result.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
# (Each listing is read whole: grep -q stopping early would fail the pipe.)
require() {
  local program=$1 what=$2 pattern=$3; shift 3
  grep -qE "$pattern" <<<"$(readelf -W "$@" "$program")" || { echo "$(basename "$program"): no $what" >&2; exit 1; }
}
for program in "$unpacked"/usr/bin/*; do
  require "$program" RELRO GNU_RELRO -l
  require "$program" BIND_NOW 'BIND_NOW|FLAGS_1.*NOW' -d
  require "$program" "position independence" 'DYN \(' -h
  require "$program" "stack protector" __stack_chk_fail --dyn-syms
done
echo "$deb"
