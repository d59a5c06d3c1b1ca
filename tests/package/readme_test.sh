#!/usr/bin/env bash
# The README renders as Markdown: every line that starts a "## " or "### "
# heading comes out of cmark as that heading, in order. A code fence left open
# turns the headings after it into code, and this test then fails. And the
# README shows the two screens as the golden screens the tests compare with
# (tests/golden/screen1.txt, screen2.txt), each whole in a code block.
#
#   readme_test.sh README.md
set -euo pipefail
export LC_ALL=C
readme=$1
expected=$(grep -E '^#{2,3} ' "$readme" | sed -E 's/^(#+) /\1 /')
actual=$(cmark "$readme" | grep -oE '<h[23]>.*</h[23]>' |
  sed -E -e 's|<h2>(.*)</h2>|## \1|' -e 's|<h3>(.*)</h3>|### \1|' -e 's|</?code>|`|g' \
    -e 's|&quot;|"|g' -e 's|&amp;|\&|g' -e 's|&lt;|<|g' -e 's|&gt;|>|g')
if [ "$expected" != "$actual" ]; then
  echo "README.md: the headings in the file and the headings cmark renders differ:" >&2
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2 || true
  exit 1
fi
echo "README.md: $(printf '%s\n' "$expected" | wc -l) headings, all rendered"

text=$(cat "$readme")
for golden in "$(dirname "$readme")"/tests/golden/screen1.txt "$(dirname "$readme")"/tests/golden/screen2.txt; do
  block=$(printf '```\n%s\n```' "$(cat "$golden")")
  if [[ $text != *"$block"* ]]; then
    echo "README.md does not show ${golden#"$(dirname "$readme")"/} whole in a code block" >&2
    exit 1
  fi
done
echo "README.md: both golden screens shown"
