#!/bin/sh
# Builds the Debian packages into a scratch folder and checks what they
# carry: the given files, declared dependencies, a desktop entry that
# starts the window, a man page made from the runner's current --help, and,
# when the Python module's package is there, a module that Debian's python3
# imports and that computes the packaged runner's rows.
# Usage: deb_contents_test.sh CPACK PYTHON CPACK_CONFIG PATH...
set -eu
cpack=$1
python=$2
config=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! "$cpack" --config "$config" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  exit 1
fi
deb=$(find "$scratch" -maxdepth 1 -name 'planet-pelik_*.deb')
[ -n "$deb" ] || { echo "cpack made no planet-pelik .deb"; exit 1; }
python_deb=$(find "$scratch" -maxdepth 1 -name 'python3-planet-pelik_*.deb')

failed=0
fail() { echo "$*"; failed=1; }

for package in "$deb" $python_deb; do
  dpkg-deb -c "$package" | awk '{ print $NF }' >>"$scratch/contents"
done
for path in "$@"; do
  grep -qx "\./$path" "$scratch/contents" || fail "missing from the package: /$path"
done

depends=$(dpkg-deb -f "$deb" Depends)
# The runner needs no Qt; the window, where it is packaged, Qt Widgets.
libraries="libc6 libstdc++6"
case " $* " in *" usr/bin/planet-pelik "*) libraries="$libraries libqt6widgets6" ;; esac
for library in $libraries; do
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

if [ -n "$python_deb" ]; then
  depends=$(dpkg-deb -f "$python_deb" Depends)
  for package in python3 python3-numpy python3-pandas; do
    case "$depends" in *"$package"*) ;; *) fail "python3-planet-pelik's Depends lacks $package: $depends" ;; esac
  done
  # The module draws its picture without Qt.
  case "$depends" in *libqt6*) fail "python3-planet-pelik depends on Qt: $depends" ;; esac
  dpkg-deb -x "$python_deb" "$scratch/root"
  site=$(dirname "$(find "$scratch/root/usr/lib" -type d -name planet_pelik)")
  PYTHONPATH=$site PYTHONDONTWRITEBYTECODE=1 "$python" -c \
    "import planet_pelik; print(planet_pelik.run(seed=1, generations=3).to_csv(index=False), end='')" \
    >"$scratch/module.csv" || fail "Debian's python3 could not import the packaged module"
  cmp -s "$scratch/rows.csv" "$scratch/module.csv" || fail "the packaged module's rows differ from the runner's"
  PYTHONPATH=$site PYTHONDONTWRITEBYTECODE=1 "$python" -c "from planet_pelik import designs; designs.grid(fish_pop=1)" ||
    fail "the packaged module lacks its designs"
fi
exit "$failed"
