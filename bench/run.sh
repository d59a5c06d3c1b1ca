#!/usr/bin/env bash
# Builds filedesc optimised and static (preset bench: build-bench/, Release)
# and runs the benchmark
# drivers in an 80x25 pseudo-terminal against nano, mg and joe's jstar.
#
#   bench/run.sh [SCENARIO...] [-- ptybench options]
#
# Scenarios: screen1 (default), screen1terms, screens (screen 1 and 2 in
# 80x24 and 80x25 under xterm's and tmux's types), field, memo, memojstar,
# memoedit, memoappend, paste, help, bytes (each step's bytes under five
# terminal types against the fewest; its options are --compare NAME=PATH,
# --term TYPE, --key-quiet MS), memoundo (the memory of the memo's undo
# journal after the memo scenario's paragraph, on the in-memory host),
# memoscaling (ReformatAll and cursor walks on
# the in-memory host, no terminal), and signals (the battery of signals and
# bad files against the program: counts of cases tried, held and failed).
# Options go to every scenario, e.g. bench/run.sh screen1 -- --runs 31.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
# shellcheck source=scripts/deps.sh
. scripts/deps.sh
filedesc_need "${FILEDESC_BUILD_PACKAGES[@]}" libvterm-dev nano mg joe

scenarios=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do scenarios+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
[ ${#scenarios[@]} -gt 0 ] || scenarios=(screen1)

cmake --preset bench >/dev/null
cmake --build --preset bench

status=0
for s in "${scenarios[@]}"; do
  echo
  if [ "$s" = memoscaling ]; then
    build-bench/bench/memoscaling "$@" || status=$?
  elif [ "$s" = bytes ]; then
    build-bench/bench/bytesbench --filedesc "$top/build-bench/filedesc" "$@" || status=$?
  elif [ "$s" = memoundo ]; then
    build-bench/bench/memoundo "$@" || status=$?
  elif [ "$s" = signals ]; then
    build-bench/bench/signalbattery --filedesc "$top/build-bench/filedesc" "$@" || status=$?
  else
    build-bench/bench/ptybench "$s" --filedesc "$top/build-bench/filedesc" "$@" || status=$?
  fi
done
exit $status
