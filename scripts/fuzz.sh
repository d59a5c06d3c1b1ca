#!/usr/bin/env bash
# A long fuzz campaign on one target of fuzz/, from its corpus; then the
# corpus and the inputs the campaign found are minimised together into
# fuzz/corpus/TARGET (libFuzzer's merge keeps the smallest input for each
# edge of the coverage), ready to commit. Builds the fuzz preset first.
#   scripts/fuzz.sh TARGET SECONDS [WORKERS]
# TARGET is a file name of fuzz/ without Fuzz.cpp (KeyTranslation,
# Utf8Decoder, FieldEditor, MemoSession, MemoLoadFile, KeyHelp); WORKERS
# (default 1) runs that many fuzzing processes at once (libFuzzer's fork
# mode). The log, the new inputs and any input that shows a fault are left
# in build-fuzz/campaigns/TARGET; a finding makes the status 1.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
if [ $# -lt 2 ] || [ ! -f "fuzz/${1}Fuzz.cpp" ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS [WORKERS]; targets:" \
       "$(cd fuzz && ls ./*Fuzz.cpp | sed 's|^\./||; s|Fuzz\.cpp$||' | tr '\n' ' ')" >&2
  exit 2
fi
target=$1 seconds=$2 workers=${3:-1}
# One build at a time, so that campaigns on several targets can start
# together.
mkdir -p build-fuzz
(
  flock 9
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz >/dev/null
) 9>build-fuzz/.build-lock
binary=build-fuzz/fuzz/fuzz_$target
corpus=fuzz/corpus/$target
work=build-fuzz/campaigns/$target
rm -rf "$work"
mkdir -p "$work/new" "$corpus"
options=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/" -print_final_stats=1)
[ "$workers" -gt 1 ] && options+=(-fork="$workers")
before=$(find "$corpus" -type f | wc -l)
status=0
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$binary" "${options[@]}" -max_total_time="$seconds" "$work/new" "$corpus" >"$work/log" 2>&1 || status=$?
# The corpus and the new inputs, minimised together: for each edge of the
# coverage the smallest input that reaches it, found by libFuzzer's merge
# into a fresh folder (without the hit counts, whose every bucket would
# keep an input of its own: the corpus stays at a few dozen inputs, and the
# runs of the tests find the counts again in seconds). Inputs with a name of their own (not a hash: the ones that showed
# a fault, the hand-made seeds) stay whatever they cover.
mkdir -p "$work/merged"
"$binary" -merge=1 -use_counters=0 -artifact_prefix="$work/merge-" "$work/merged" "$corpus" "$work/new" >"$work/merge.log" 2>&1
find "$corpus" -type f -regextype posix-extended -regex '.*/[0-9a-f]{40}' -delete
cp -n "$work/merged"/* "$corpus"/ 2>/dev/null || true
after=$(find "$corpus" -type f | wc -l)
# What the campaign came to: its executions and the coverage reached.
last=$(grep -aE '^#[0-9]+' "$work/log" | tail -1 || true)
execs=$(grep -aoE 'stat::number_of_executed_units: *[0-9]+' "$work/log" | grep -oE '[0-9]+$' || true)
[ -z "$execs" ] && execs=$(sed -nE 's/^#([0-9]+).*/\1/p' <<<"$last")
echo "$target: ${seconds}s, $workers worker(s): $execs executions; last: ${last:-none}"
echo "$target: corpus $before -> $after inputs"
findings=$(find "$work" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \
  -o -name 'slow-unit-*' \) | wc -l)
if [ "$status" -ne 0 ] || [ "$findings" -gt 0 ]; then
  echo "$target: the campaign found a fault (status $status); see $work/log and the inputs in $work" >&2
  exit 1
fi
