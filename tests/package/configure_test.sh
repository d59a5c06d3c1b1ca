#!/usr/bin/env bash
# What a plain configure gives someone who builds the program and nothing
# else: an optimised build with debug information when no type is given,
# warnings that are not errors, and no need for GoogleTest or libvterm. The
# configures see a pkg-config folder holding only ncurses, as on a machine
# without the test libraries.
#
#   configure_test.sh CMAKE SOURCE_DIR
set -euo pipefail
export LC_ALL=C
cmake=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "$*" >&2; status=1; }

mkdir "$work/pc"
for module in ncursesw tinfo; do
  cp "$(pkg-config --variable=pcfiledir "$module")/$module.pc" "$work/pc/"
done
# configure NAME ARGS...: a fresh configure in $work/NAME, its output kept.
configure() {
  local name=$1; shift
  PKG_CONFIG_LIBDIR="$work/pc" "$cmake" -S "$src" -B "$work/$name" -G Ninja "$@" >"$work/$name.log" 2>&1
}

if configure program -DBUILD_TESTING=OFF; then
  grep -q '^CMAKE_BUILD_TYPE:STRING=RelWithDebInfo$' "$work/program/CMakeCache.txt" ||
    fail "no build type given: $(grep '^CMAKE_BUILD_TYPE:' "$work/program/CMakeCache.txt")"
  grep -q 'GTEST' "$work/program/CMakeCache.txt" && fail "BUILD_TESTING=OFF still looked for GoogleTest"
  commands="$work/program/compile_commands.json"
  grep -q -- '-O2 -g' "$commands" || fail "the default build is not -O2 -g"
  grep -q -- '-Werror' "$commands" && fail "warnings are errors in a plain build"
  grep -q -- '-Wall -Wextra' "$commands" || fail "-Wall -Wextra are not on in a plain build"
else
  fail "the program alone did not configure:"; cat "$work/program.log" >&2
fi

# The unit tests are on by default; the end-to-end tests are not, so
# libvterm is not needed.
configure tests || { fail "the default configure needs more than ncurses and GoogleTest:"; cat "$work/tests.log" >&2; }

# Asked for and missing, libvterm stops the configure with its package name.
if configure e2e -DFILEDESC_E2E=ON; then
  fail "FILEDESC_E2E=ON configured without libvterm"
elif ! grep -q 'libvterm-dev' "$work/e2e.log"; then
  fail "FILEDESC_E2E=ON without libvterm does not name the package:"; cat "$work/e2e.log" >&2
fi
exit $status
