#!/bin/sh
# Fails when a program or module loads a Qt, X, GL or Wayland library:
# ldd lists every library it loads, those of its libraries included.
# Usage: no_gui_libraries_test.sh FILE...
set -eu
status=0
for file in "$@"; do
  if ! listed=$(ldd "$file"); then
    echo "ldd could not read $file" >&2
    exit 1
  fi
  # A listing without the C library is not one this test can judge.
  if ! printf '%s\n' "$listed" | grep -q 'libc\.so'; then
    printf '%s: ldd listed no libc:\n%s\n' "$file" "$listed" >&2
    exit 1
  fi
  gui=$(printf '%s\n' "$listed" | grep -E 'lib(Qt|X|xcb|GL|EGL|OpenGL|wayland)' || true)
  if [ -n "$gui" ]; then
    printf '%s loads:\n%s\n' "$file" "$gui" >&2
    status=1
  fi
done
exit "$status"
