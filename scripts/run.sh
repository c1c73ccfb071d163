#!/usr/bin/env bash
# Installs what is missing, builds, and starts Planet Pelik.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "planet-pelik: no display found; start it in a virtual one with: xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
exec "$root/build/app/planet-pelik" "$@"
