#!/usr/bin/env bash
# Builds the StrToInt fuzz target with clang and runs it for a bounded time:
#   scripts/fuzz.sh [SECONDS]   (default 60)
# Fails on any finding; the input that found it is left in build-fuzz/findings/
# and belongs in the rows of tests/forms/platform_integer_test.cpp once understood.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$root/build-fuzz

CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# New inputs go to a scratch corpus; the seeds in the repository stay as they are.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/findings"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/str_to_int_fuzzer" -max_total_time="$seconds" -max_len=128 -print_final_stats=1 \
  -dict="$root/tests/fuzz/str_to_int.dict" -artifact_prefix="$build/findings/" \
  "$work" "$root/tests/fuzz/corpus" 2>"$work/log" || {
  status=$?
  tail -n 60 "$work/log" >&2
  echo "fuzz: finding, see $build/findings/" >&2
  exit "$status"
}
grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$work/log"
