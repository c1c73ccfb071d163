#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need:
# scripts/install-deps.sh [web], where web names only what building the
# page needs. Only missing packages are installed; nothing is downloaded by
# the build.
set -euo pipefail

# The page: Emscripten, whose JavaScript optimiser needs acorn, Node, pako
# (its deflate is the page's zlib) and toml++'s headers.
web_packages=(cmake ninja-build pkg-config python3 emscripten node-acorn nodejs node-pako libtomlplusplus-dev)
if [ "${1:-}" = web ]; then
  packages=("${web_packages[@]}")
else
  packages=("${web_packages[@]}"
  # The page's tests in headless Chromium.
  chromium chromium-driver python3-selenium
  build-essential cmake ninja-build pkg-config help2man dpkg-dev lintian
  libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
  qt6-base-dev libgl-dev zlib1g-dev fonts-liberation
  xvfb xauth
  openbox xdotool x11-utils
  clang clang-format libclang-rt-14-dev
  pybind11-dev python3-dev python3-numpy python3-pandas python3-dask python3-distributed
  python3-matplotlib python3-pil python3-pytest python3-scipy python3-tqdm mypy
  python3-nbclient python3-ipykernel jupyter-notebook flake8
  python3-venv python3-pip python3-setuptools python3-wheel
  libtomlplusplus-dev libgif-dev librsvg2-bin libfftw3-dev
  )
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
