#!/usr/bin/env bash
# Installs what the page needs, builds it into build-web/ and serves it on
# 127.0.0.1: scripts/web.sh [PORT] (8000 by default). With
# PELIK_WEB_BUILD_ONLY=1 it only builds: build-web/ then holds the whole
# page, to open from the folder or to copy to any static web host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8000}
"$root/scripts/install-deps.sh" web

build="$root/build-web"
if [ ! -f "$build/build.ninja" ]; then
  emcmake cmake -S "$root/web" -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
[ "${PELIK_WEB_BUILD_ONLY:-0}" = 1 ] && exit 0

echo "Planet Pelik: http://127.0.0.1:$port/ (Ctrl-C stops the server)"
exec /usr/bin/python3 - "$build" "$port" <<'PYTHON'
import functools, http.server, sys
folder, port = sys.argv[1], int(sys.argv[2])
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
PYTHON
