#!/usr/bin/env bash
# Builds filedesc and runs every test: the unit tests, the unit tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the end-to-end
# tests in a pseudo-terminal. Stops at the first failing step with its status.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$top"
# shellcheck source=scripts/deps.sh
. scripts/deps.sh
filedesc_need "${FILEDESC_BUILD_PACKAGES[@]}" "${FILEDESC_E2E_PACKAGES[@]}"

jobs=$(nproc 2>/dev/null || echo 2)

step() { printf '\n==== %s\n' "$*"; }

step "build (warnings are errors)"
cmake -S . -B build -G Ninja -DFILEDESC_E2E=ON -DFILEDESC_BENCH=ON
cmake --build build

step "unit tests"
ctest --test-dir build -L unit -j "$jobs" --output-on-failure --no-tests=error

step "build under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DFILEDESC_SANITIZE=ON -DFILEDESC_E2E=OFF -DFILEDESC_BENCH=OFF
cmake --build build-asan

step "unit tests under AddressSanitizer + UndefinedBehaviorSanitizer"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  ctest --test-dir build-asan -L unit -j "$jobs" --output-on-failure --no-tests=error

step "end-to-end tests"
# Every end-to-end test runs the program in its own pseudo-terminal and
# temporary folder; a few run at once, not so many that timing suffers.
e2e_jobs=$(( jobs < 4 ? jobs : 4 ))
ctest --test-dir build -L e2e -j "$e2e_jobs" --output-on-failure --no-tests=error
