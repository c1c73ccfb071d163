#!/usr/bin/env bash
# Installs what is missing, checks the sources' format and layering, builds
# with warnings as errors, and runs every test: once in a normal build, then
# again with AddressSanitizer and UndefinedBehaviorSanitizer.
# CMAKE_BUILD_PARALLEL_LEVEL sets the number of build jobs and
# CTEST_PARALLEL_LEVEL the tests run at once (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/check-source.sh"

# The window tests run without a display, on Qt's offscreen platform.
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

run_suite() {
  local dir=$1; shift
  # Every suite is built: a missing tool fails the configure here.
  "$root/scripts/build.sh" "$dir" -DPELIK_WARNINGS_AS_ERRORS=ON -DPELIK_REQUIRE_ALL=ON "$@"
  ctest --test-dir "$dir" --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
}

run_suite "$root/build"
if [ "${PELIK_SKIP_SANITIZERS:-0}" != 1 ]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_suite "$root/build-sanitize" -DPELIK_SANITIZE=ON -DPELIK_BUILD_BENCHMARKS=OFF
fi

# Robustness: the integer conversion under libFuzzer for a minute, then the
# sanitized runner through the extreme parameter sets (build-sanitize reused).
if [ "${PELIK_SKIP_SANITIZERS:-0}" != 1 ]; then
  "$root/scripts/fuzz.sh" 60
  "$root/scripts/soak.sh" "$root/build-sanitize"
fi
