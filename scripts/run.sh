#!/usr/bin/env bash
# Installs what is missing, builds the window (and nothing else), and starts
# Planet Pelik. CMAKE_BUILD_PARALLEL_LEVEL sets the number of build jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -- planet-pelik

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "planet-pelik: no display found; start it in a virtual one with: xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
exec "$root/build/app/planet-pelik" "$@"
