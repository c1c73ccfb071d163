#!/usr/bin/env bash
# Checks the sources without building them: every C++ file as clang-format
# leaves it, every Python file as flake8 does, and every include of the
# program's folders pointing only down the layers (sim and text at the
# bottom; the experiment core on them; the outputs beside it; the command
# line in runner on all of these; forms beside sim; ui on forms, sim, the
# experiment core and the outputs, never on the command line; the entries in
# app on one front end each; the Python module and the page on the
# experiment core, never on Qt or the command line).
# tests/ and bench/ may include anything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
failed=0

if ! git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror 2>"${TMPDIR:-/tmp}/format.$$"; then
  grep -E '(warning|error):' "${TMPDIR:-/tmp}/format.$$" | cut -d: -f1 | sort | uniq -c | sed 's/^/format: /' >&2
  echo "format: run clang-format -i on the files above" >&2
  failed=1
fi
rm -f "${TMPDIR:-/tmp}/format.$$"

declare -A allowed=(
  [sim]="sim"
  [text]="text"
  [forms]="forms"
  [ui]="ui forms sim text experiment outputs version"
  [experiment]="experiment sim text version"
  [outputs]="outputs text"
  [runner]="runner experiment outputs sim text version"
  [app]="ui forms runner"
  [python]="python experiment outputs sim text version"
  [web]="web experiment sim text"
)
for folder in "${!allowed[@]}"; do
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")
    if ! grep -qw -- "$target" <<<"${allowed[$folder]}"; then
      echo "layers: $file includes $target/, which $folder/ may not use" >&2
      failed=1
    fi
  done < <(git grep -n -E '#include "[^/"]+/' -- "$folder" || true)
done
# Qt stays in the window: the engine, the experiment core, the outputs, the
# runner and the Python module build without it.
while IFS= read -r line; do
  echo "layers: ${line%%:*} includes Qt, which its folder may not use" >&2
  failed=1
done < <(git grep -n -E '#include <Q' -- sim text experiment outputs runner python web || true)
# giflib stays in the animation's own library (pelik_experiment_gif), so the
# rest of the experiment core builds without it.
while IFS= read -r file; do
  echo "layers: $file uses giflib, which only experiment/ocean_gif.* and experiment/gif_lzw.* may" >&2
  failed=1
done < <(git grep -l -E '#include (<gif_lib.h>|"experiment/(ocean_gif|gif_lzw).h")' -- experiment |
  grep -v -x -E 'experiment/(ocean_gif|gif_lzw)\.(h|cpp)' || true)
# FFTW stays in the time measures' own library (pelik_measures), so the rest
# of the experiment core builds without it.
while IFS= read -r file; do
  echo "layers: $file uses FFTW, which only experiment/fft_plans.*, spectrum.* and oscillations.* may" >&2
  failed=1
done < <(git grep -l -E '#include (<fftw3.h>|"experiment/(fft_plans|spectrum|oscillations).h")' -- experiment |
  grep -v -x -E 'experiment/(fft_plans|spectrum|oscillations)\.(h|cpp)' || true)
# Every Python file as flake8 leaves it, with the checked-in .flake8.
if ! git ls-files -z '*.py' | xargs -0 -r flake8 --config "$root/.flake8" >&2; then
  echo "flake8: fix the lines above" >&2
  failed=1
fi
# Notebooks are committed without outputs: no results of one machine's run,
# no images, and diffs that show only what was written.
while IFS= read -r notebook; do
  echo "notebooks: $notebook holds outputs; clear them (Cell > All Output > Clear) before committing" >&2
  failed=1
done < <(git ls-files -z '*.ipynb' | xargs -0 -r /usr/bin/python3 -c '
import json, sys
for path in sys.argv[1:]:
    cells = json.load(open(path, encoding="utf-8")).get("cells", [])
    if any(cell.get("outputs") or cell.get("execution_count") is not None
           for cell in cells if cell.get("cell_type") == "code"):
        print(path)
')
exit "$failed"
