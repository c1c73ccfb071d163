#!/usr/bin/env bash
# Builds the program as users and packagers do, each in its own folder, with
# the compiler's warnings shown but not fatal: the module as pip builds it
# and the runner beside it, as on a machine without Qt; a build with clang;
# and the hardened package with Debian's flags.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

configure_and_build() {
  local dir=$1; shift
  echo "== $(basename "$dir")"
  cmake -S "$root" -B "$dir" -G Ninja -DBUILD_TESTING=OFF -DPELIK_BUILD_BENCHMARKS=OFF "$@" >/dev/null
  cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}

# The module as pip builds it (pyproject.toml, setup.py), into a fresh
# virtual environment that sees Debian's packages, in Release and with Qt
# hidden: any find_package(Qt6) fails the configure, as where Qt is not
# installed. The runner is then built in the same folder; neither loads a Qt,
# X or GL library, and the installed module runs a sweep.
echo "== pip install, without Qt"
venv=$(mktemp -d)
trap 'rm -rf "$venv"' EXIT
/usr/bin/python3 -m venv --system-site-packages "$venv"
CMAKE_ARGS="-DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON --no-warn-unused-cli" \
  timeout 1800 "$venv/bin/pip" install --no-build-isolation --no-index --quiet "$root"
pip_build=$(find "$root/build-pip" -maxdepth 2 -type d -path '*/temp.*/cmake')
cmake --build "$pip_build" --target planet-pelik-sim --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cd "$venv"
module=$(timeout 120 "$venv/bin/python" -c 'import planet_pelik._core as core; print(core.__file__)')
case "$module" in "$venv"/*) ;; *) echo "pip install: the venv imports planet_pelik from $module" >&2; exit 1 ;; esac
sh "$root/tests/runner/no_gui_libraries_test.sh" "$pip_build/app/planet-pelik-sim" "$module"
timeout 300 "$venv/bin/python" -c \
  "import planet_pelik; assert len(planet_pelik.sweep(seed=1, runs=2, generations=5, fish_gestation=[3, 6])) == 24"
cd "$root"
CXX=clang++ configure_and_build "$root/build-clang"
echo "== package"
"$root/scripts/package.sh" "$root/build-package"
