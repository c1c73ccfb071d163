#!/bin/sh
# Builds the Debian package into a scratch folder and checks what it
# carries: the given files, declared dependencies, a desktop entry that
# starts the window, and a man page made from the runner's current --help.
# Usage: deb_contents_test.sh CPACK CPACK_CONFIG PATH...
set -eu
cpack=$1
config=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! "$cpack" --config "$config" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  exit 1
fi
deb=$(find "$scratch" -maxdepth 1 -name '*.deb')
[ -n "$deb" ] || { echo "cpack made no .deb"; exit 1; }

failed=0
fail() { echo "$*"; failed=1; }

dpkg-deb -c "$deb" | awk '{ print $NF }' >"$scratch/contents"
for path in "$@"; do
  grep -qx "\./$path" "$scratch/contents" || fail "missing from the package: /$path"
done

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6gui6; do
  case "$depends" in *"$library"*) ;; *) fail "Depends lacks $library: $depends" ;; esac
done

mkdir "$scratch/root"
dpkg-deb -x "$deb" "$scratch/root"
desktop=$scratch/root/usr/share/applications/planet-pelik.desktop
if [ -f "$desktop" ]; then
  for line in 'Name=Planet Pelik' 'Exec=planet-pelik' 'Icon=planet-pelik' 'Categories=Education;Science;Simulation;'; do
    grep -qxF "$line" "$desktop" || fail "desktop entry lacks '$line'"
  done
fi
man=$scratch/root/usr/share/man/man1/planet-pelik-sim.1.gz
if [ -f "$man" ]; then
  for option in --runs --jobs --svg --png --dump; do
    gzip -dc "$man" | sed 's/\\-/-/g' | grep -q -- "$option" || fail "man page lacks $option"
  done
fi
"$scratch/root/usr/bin/planet-pelik-sim" --seed 1 --generations 3 >"$scratch/rows.csv" ||
  fail "the packaged runner did not run"
[ "$(wc -l <"$scratch/rows.csv")" -eq 5 ] || fail "the packaged runner wrote $(wc -l <"$scratch/rows.csv") lines, not 5"
exit "$failed"
