#!/usr/bin/env bash
# Checks the sources without building them: every C++ file as clang-format
# leaves it, and every include of the program's folders pointing only down
# the layers (sim at the bottom; forms beside it; ui on both; runner on sim;
# the entries in app on one front end each; the Python module on runner and sim).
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
  [ui]="ui forms sim text version"
  [runner]="runner sim text version"
  [app]="ui forms runner"
  [python]="python runner sim version"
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
exit "$failed"
