#!/usr/bin/env bash
# Runs clang-tidy, with the checks of .clang-tidy, over every file of the
# build whose compile database is given (default: build-clang, the clang
# build of every target), in parallel; fails on any warning, listing each
# once.
#   scripts/tidy-check.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build-clang}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy-check: no $build/compile_commands.json; build that preset first"
  exit 1
fi
jobs=$(nproc 2>/dev/null || echo 2)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -quiet -p "$build" -j "$jobs" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  # One line for each finding (a header's come once for each file that
  # includes it), without the colours; the whole log when there is none.
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' | sort -u ||
    cat "$log"
  echo "tidy-check: clang-tidy found the problems above (status $status)"
  exit 1
fi
