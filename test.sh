#!/usr/bin/env bash
# Builds filedesc and runs every test, through the presets of
# CMakePresets.json, all with warnings as errors, after the layer check
# (scripts/layer-check.sh) and the format check (scripts/format-check.sh,
# clang-format with .clang-format):
#   dev      the unit tests (build/, the program ./run.sh starts)
#   asan     the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   clang    every target built with clang++, clang-tidy over all of its files
#            (scripts/tidy-check.sh, the checks of .clang-tidy), and the unit
#            tests
#   fuzz     the fuzz targets of fuzz/ with libFuzzer (clang, the libraries
#            instrumented, ASan and UBSan): each over its corpus, then 10 s
#            more each, all at once
#   dev      the end-to-end tests in a pseudo-terminal
#   release  every target at -O3, the unit tests, and the checks of the
#            README, the man page, the install and the Debian package
# Stops at the first failing step with its status.
#
#   ./test.sh quick   the inner loop (about a minute): the layer and format
#                     checks, the dev build, its unit and end-to-end tests
set -euo pipefail
quick=0
case "${1:-}" in
  "") ;;
  quick) quick=1 ;;
  *) echo "usage: ./test.sh [quick]" >&2; exit 2 ;;
esac
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$top"
# shellcheck source=scripts/deps.sh
. scripts/deps.sh
filedesc_need "${FILEDESC_BUILD_PACKAGES[@]}" "${FILEDESC_TEST_PACKAGES[@]}"

jobs=$(nproc 2>/dev/null || echo 2)

# step TITLE: the heading of the next step, with the time taken so far.
step() { printf '\n==== %s (at %ds)\n' "$*" "$SECONDS"; }

# build PRESET: configure and build every target of a preset.
build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
}

step "layer check: no include against the layers, no terminal library outside terminal/"
scripts/layer-check.sh

step "format check: every C++ file as clang-format lays it out"
scripts/format-check.sh

step "build (gcc, optimised with debug information)"
build dev

step "unit tests"
ctest --preset dev -L unit -j "$jobs"

# end_to_end: every end-to-end test runs the program in its own
# pseudo-terminal and temporary folder; a few run at once, not so many that
# timing suffers.
end_to_end() {
  step "end-to-end tests"
  ctest --preset dev -L e2e -j $(( jobs < 4 ? jobs : 4 ))
}

if [ "$quick" = 1 ]; then
  end_to_end
  printf '\n==== quick: all passed in %ds (./test.sh runs every step)\n' "$SECONDS"
  exit 0
fi

step "build under AddressSanitizer + UndefinedBehaviorSanitizer"
build asan

step "unit tests under AddressSanitizer + UndefinedBehaviorSanitizer"
ctest --preset asan -L unit -j "$jobs"

step "build with clang"
build clang

step "clang-tidy over every file of the clang build"
scripts/tidy-check.sh build-clang

step "unit tests (clang)"
ctest --preset clang -L unit -j "$jobs"

step "fuzz targets: each over its corpus, then 10 s each, all at once (clang, libFuzzer, ASan + UBSan)"
build fuzz
ctest --preset fuzz -j "$jobs"

end_to_end

step "release build (-O3, linked dynamically)"
build release

step "unit tests (release), README, man page, install and package"
ctest --preset release -L 'unit|package' -j "$jobs"

printf '\n==== all passed in %ds\n' "$SECONDS"
