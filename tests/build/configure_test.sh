#!/bin/sh
# A plain configure on a machine with only the libraries the programs link:
# GoogleTest, Google Benchmark, pybind11, help2man and rsvg-convert hidden
# (a disabled package is not found; a program's variable set empty is not
# searched for). Each configure must succeed and say what it leaves out;
# PELIK_BUILD_PYTHON=ON must fail where the module cannot be built.
# Usage: configure_test.sh CMAKE SOURCE_DIR CXX_COMPILER
set -u
cmake=$1
source=$2
compiler=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# configure NAME EXPECTED_STATUS OPTION...: the log is $scratch/NAME.log.
configure() {
  name=$1
  expected=$2
  shift 2
  "$cmake" -S "$source" -B "$scratch/$name" -G Ninja "-DCMAKE_CXX_COMPILER=$compiler" --no-warn-unused-cli "$@" \
    >"$scratch/$name.log" 2>&1
  status=$?
  if { [ "$expected" = ok ] && [ "$status" -ne 0 ]; } || { [ "$expected" = fails ] && [ "$status" -eq 0 ]; }; then
    echo "configure $name: status $status, expected it to be $expected:"
    cat "$scratch/$name.log"
    failed=1
  fi
}

says() {
  grep -q -- "$2" "$scratch/$1.log" || { echo "configure $1 does not say '$2':"; cat "$scratch/$1.log"; failed=1; }
}

only_libraries="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_pybind11=ON -DPELIK_HELP2MAN= -DPELIK_RSVG_CONVERT="
# shellcheck disable=SC2086
configure plain ok $only_libraries
says plain "Tests: GoogleTest not found"
says plain "Benchmarks: Google Benchmark not found"
says plain "Python module: python3-dev or pybind11-dev not found"
says plain "help2man or gzip not found"

configure tests-without-rsvg ok -DPELIK_RSVG_CONVERT= -DPELIK_BUILD_BENCHMARKS=OFF -DPELIK_BUILD_PYTHON=OFF
says tests-without-rsvg "rsvg-convert not found"

configure python-on-without-pybind11 fails -DCMAKE_DISABLE_FIND_PACKAGE_pybind11=ON -DPELIK_BUILD_PYTHON=ON \
  -DBUILD_TESTING=OFF -DPELIK_BUILD_BENCHMARKS=OFF
says python-on-without-pybind11 "Python module: python3-dev or pybind11-dev not found"

# Without Emscripten the page's tests say why they are skipped, and ctest
# counts them so; CI, which asks for everything, refuses to go on without it.
configure tests-without-emscripten ok -DPELIK_EMCMAKE= -DPELIK_BUILD_BENCHMARKS=OFF -DPELIK_BUILD_PYTHON=OFF
says tests-without-emscripten "Web page: Emscripten or Node is not installed"
ctest_dir=$(dirname "$cmake")/ctest
"$ctest_dir" --test-dir "$scratch/tests-without-emscripten" -R '^Web\.' --verbose \
  >"$scratch/web-tests.log" 2>&1
says web-tests "skipped: Emscripten or Node is not installed"
[ "$(grep -c 'Skipped' "$scratch/web-tests.log")" -ge 3 ] || { echo "the web tests were not all skipped:"; cat "$scratch/web-tests.log"; failed=1; }
configure all-required-without-emscripten fails -DPELIK_EMCMAKE= -DPELIK_REQUIRE_ALL=ON -DPELIK_BUILD_BENCHMARKS=OFF \
  -DPELIK_BUILD_PYTHON=OFF
says all-required-without-emscripten "Web page: Emscripten or Node is not installed"

configure all-required-without-rsvg fails -DPELIK_RSVG_CONVERT= -DPELIK_REQUIRE_ALL=ON -DPELIK_BUILD_BENCHMARKS=OFF \
  -DPELIK_BUILD_PYTHON=OFF
exit "$failed"
