#!/usr/bin/env bash
# Runs one libFuzzer target as the tests do: once over every input of its
# corpus, then for SECONDS more from that corpus, the new inputs going to a
# scratch folder so that the corpus in the tree is left as it is. Fails on
# any finding (a sanitizer report, a failed oracle, a leak, a timeout, an
# input that runs out of memory); the input that shows it is left in WORK.
#   fuzz/check.sh TARGET_BINARY CORPUS WORK SECONDS
set -euo pipefail
binary=$1 corpus=$2 work=$3 seconds=$4
rm -rf "$work"
mkdir -p "$work/new"
options=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/" -print_final_stats=1)
"$binary" "${options[@]}" -runs=0 "$corpus" 2>"$work/corpus.log" || {
  tail -40 "$work/corpus.log"
  echo "check: $(basename "$binary") failed on its corpus; the input is in $work"
  exit 1
}
"$binary" "${options[@]}" -max_total_time="$seconds" "$work/new" "$corpus" 2>"$work/run.log" || {
  tail -40 "$work/run.log"
  echo "check: $(basename "$binary") found a fault in ${seconds}s; the input is in $work"
  exit 1
}
# The corpus's size and what the run reached, for the log.
grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "$work/corpus.log" "$work/run.log" | sed 's/^.*\/\([a-z]*\)\.log:/\1: /' || true
