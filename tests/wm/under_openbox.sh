#!/usr/bin/env bash
# Runs a command on a fresh Xvfb display under openbox, the light window
# manager Debian ships, then stops both. Exits 77, which ctest counts as
# skipped, where the X tools are missing; scripts/install-deps.sh installs them.
set -euo pipefail

for tool in Xvfb openbox xdotool xprop xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed" >&2
    exit 77
  fi
done

work=$(mktemp -d)
server=
manager=
# Ends a background job of this script: only a process whose parent is this
# shell, so that an id the system has given to another process since it
# ended is never signalled.
stop_child() {
  local pid=$1 stat
  [[ $pid =~ ^[1-9][0-9]*$ ]] || return 0
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 0
  local fields=(${stat##*) })
  [ "${fields[1]}" = "$$" ] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
stop() {
  stop_child "$manager"
  stop_child "$server"
  rm -rf "$work"
}
trap stop EXIT

# Waits up to ten seconds for a command to succeed.
await() {
  for _ in $(seq 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "gave up waiting for: $*" >&2
  return 1
}

# -displayfd picks a free display and writes its number once the server is up.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
await grep -q . "$work/display" || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# An empty configuration folder keeps a developer's own openbox settings out:
# openbox then runs with Debian's defaults, as on a fresh machine.
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
manager=$!
await sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || { cat "$work/openbox.log" >&2; exit 1; }

export XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=xcb
status=0
"$@" || status=$?
exit "$status"
