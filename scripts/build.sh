#!/usr/bin/env bash
# Configures and builds into a build directory: scripts/build.sh [DIR] [CMAKE_OPTION...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
shift $(( $# > 0 ? 1 : 0 ))
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
