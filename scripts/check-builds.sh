#!/usr/bin/env bash
# Builds the program as users and packagers do, each in its own folder, with
# the compiler's warnings shown but not fatal: a Release build with GCC, a
# build with clang, and the hardened package with Debian's flags.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

configure_and_build() {
  local dir=$1; shift
  echo "== $(basename "$dir")"
  cmake -S "$root" -B "$dir" -G Ninja -DBUILD_TESTING=OFF -DPELIK_BUILD_BENCHMARKS=OFF "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}

configure_and_build "$root/build-release" -DCMAKE_BUILD_TYPE=Release
CXX=clang++ configure_and_build "$root/build-clang"
echo "== package"
"$root/scripts/package.sh" "$root/build-package"
