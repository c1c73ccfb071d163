#!/usr/bin/env bash
# Configures and builds into a build directory:
#   scripts/build.sh [DIR] [CMAKE_OPTION...] [-- TARGET...]
# Everything, or only the targets named after "--". CMAKE_BUILD_PARALLEL_LEVEL
# sets the number of jobs (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
shift $(( $# > 0 ? 1 : 0 ))
options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do options+=("$1"); shift; done
targets=()
if [ $# -gt 0 ]; then shift; for target in "$@"; do targets+=(--target "$target"); done; fi
cmake -S "$root" -B "$dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
