#!/usr/bin/env bash
# Builds the Debian packages as a packager would, with Debian's own compiler
# and linker flags and every hardening feature, without tests; then checks
# the packages with lintian, and their programs and the Python extension
# for their hardening.
#   scripts/package.sh [BUILD_DIR]   (default build-package)
# Prints the path of each package: planet-pelik, then python3-planet-pelik.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-package}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DPELIK_BUILD_BENCHMARKS=OFF \
  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" \
  "-DCMAKE_MODULE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >&2
rm -f "$build"/planet-pelik_*.deb "$build"/python3-planet-pelik_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/planet-pelik_*.deb)
if compgen -G "$build/python3-planet-pelik_*.deb" >/dev/null; then debs+=("$build"/python3-planet-pelik_*.deb); fi

lintian --fail-on error,warning "${debs[@]}" >&2

# Full RELRO with immediate binding, a position-independent executable, and
# the stack protector: what the flags above promise, checked in the result.
# The extension module is a shared object, position-independent by nature.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$unpacked"; done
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
while IFS= read -r module; do
  require "$module" RELRO GNU_RELRO -l
  require "$module" BIND_NOW 'BIND_NOW|FLAGS_1.*NOW' -d
  require "$module" "stack protector" __stack_chk_fail --dyn-syms
done < <(find "$unpacked/usr/lib" -name '*.so' 2>/dev/null)
printf '%s\n' "${debs[@]}"
