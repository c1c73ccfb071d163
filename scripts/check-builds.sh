#!/usr/bin/env bash
# Builds the program as users and packagers do, each in its own folder, with
# the compiler's warnings shown but not fatal: a Release build with GCC of
# the runner and the module alone, as on a machine without Qt; a build with
# clang; and the hardened package with Debian's flags.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

configure_and_build() {
  local dir=$1; shift
  echo "== $(basename "$dir")"
  cmake -S "$root" -B "$dir" -G Ninja -DBUILD_TESTING=OFF -DPELIK_BUILD_BENCHMARKS=OFF "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}

# Any find_package(Qt6) fails the configure, as where Qt is not installed.
configure_and_build "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DPELIK_BUILD_GUI=OFF --no-warn-unused-cli \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
module=$(find "$root/build-release/python/planet_pelik" -name '_core*.so')
sh "$root/tests/runner/no_gui_libraries_test.sh" "$root/build-release/app/planet-pelik-sim" "$module"
PYTHONPATH="$root/build-release/python" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c \
  "import planet_pelik; assert len(planet_pelik.sweep(seed=1, runs=2, generations=5)) == 12"
CXX=clang++ configure_and_build "$root/build-clang"
echo "== package"
"$root/scripts/package.sh" "$root/build-package"
