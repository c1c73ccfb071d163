#!/usr/bin/env bash
# Runs the headless runner, built with AddressSanitizer and
# UndefinedBehaviorSanitizer, through every combination of extreme parameters:
# each gestation and the stomach size at -2147483648, -1, 0, 1073741824 and
# 2147483647, the fish and shark populations at 0 and 20000 (500 sets).
#   scripts/soak.sh [BUILD_DIR] [GENERATIONS_PER_SET]
# BUILD_DIR defaults to build-sanitize, as scripts/test.sh makes it; the
# runner is built there if missing. Fails on the first sanitizer report or
# unfinished run, printing the command that repeats it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-sanitize}
generations=${2:-2000}
runner=$build/app/planet-pelik-sim

if ! grep -q '^PELIK_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  cmake -S "$root" -B "$build" -G Ninja -DPELIK_SANITIZE=ON -DPELIK_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target planet-pelik-sim

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export runner generations
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export work

# One parameter set: passes when the runner exits 0, says nothing on standard
# error and its CSV reaches the last generation; prints that generation.
soak_one() {
  local seed=$1; shift
  local command=("$runner" --seed "$seed" --generations "$generations" --jobs 1 "$@" --csv "$work/$seed.csv")
  if ! "${command[@]}" 2>"$work/$seed.err" || [ -s "$work/$seed.err" ]; then
    { echo "soak: failed: ${command[*]}"; cat "$work/$seed.err"; } >&2
    return 255  # makes xargs stop starting new sets
  fi
  local last
  # The generation column, found by its name in the header.
  last=$(awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "generation") column = i }
                  END { print $column }' "$work/$seed.csv")
  if [ "$last" != "$generations" ]; then
    echo "soak: run ended at '$last': ${command[*]}" >&2
    return 255
  fi
  rm -f "$work/$seed.csv" "$work/$seed.err"
  echo "$generations"
}
export -f soak_one

extremes=(-2147483648 -1 0 1073741824 2147483647)
sets() {
  local seed=0
  for fish in 0 20000; do for sharks in 0 20000; do
    for fishGestation in "${extremes[@]}"; do for sharkGestation in "${extremes[@]}"; do
      for stomach in "${extremes[@]}"; do
        seed=$((seed + 1))
        echo "$seed --fish-pop $fish --shark-pop $sharks --fish-gestation $fishGestation" \
          "--shark-gestation $sharkGestation --stomach-size $stomach"
      done
    done; done
  done; done
}

start=$SECONDS
total=$(sets | xargs -P "$(nproc)" -L 1 bash -c 'soak_one "$@"' _ | awk '{ sum += $1 } END { print sum + 0 }')
echo "soak: $(sets | wc -l) parameter sets, $total generations without a sanitizer report in $((SECONDS - start)) s"
