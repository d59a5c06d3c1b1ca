#!/usr/bin/env bash
# The README and the developer guide render as Markdown: every line that
# starts a "## " or "### " heading comes out of cmark as that heading, in
# order (a code fence left open turns the headings after it into code, and
# this test then fails). The README's key lists are those of the man page
# as the build filled it in, and so of the key tables: a binding added to a
# table fails this test until the README lists it (the lists it should show
# are printed, ready to paste). The guide shows the two screens as the
# golden screens the tests compare with (tests/golden/screen1.txt,
# screen2.txt), each whole in a code block.
#
#   readme_test.sh SOURCE_DIR filedesc.1
set -euo pipefail
export LC_ALL=C
src=$1 page=$2
readme=$src/README.md
guide=$src/docs/DEVELOPING.md
status=0

# headings FILE: the headings of FILE render as headings, in order.
headings() {
  local file=$1 expected actual
  expected=$(grep -E '^#{2,3} ' "$file")
  actual=$(cmark "$file" | grep -oE '<h[23]>.*</h[23]>' |
    sed -E -e 's|<h2>(.*)</h2>|## \1|' -e 's|<h3>(.*)</h3>|### \1|' -e 's|</?code>|`|g' \
      -e 's|&quot;|"|g' -e 's|&amp;|\&|g' -e 's|&lt;|<|g' -e 's|&gt;|>|g')
  if [ "$expected" != "$actual" ]; then
    echo "${file#"$src"/}: the headings in the file and the headings cmark renders differ:" >&2
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2 || true
    status=1
  else
    echo "${file#"$src"/}: $(printf '%s\n' "$expected" | wc -l) headings, all rendered"
  fi
}
headings "$readme"
headings "$guide"

# The key lists as the README shows them, written from the man page's:
# for each editor its name in bold and a table, each group a row of its
# own, each key a row of the keys and their words.
lists=$(awk '
  function plain(s) { gsub(/\\-/, "-", s); gsub(/\\e/, "\\", s); gsub(/\\&/, "", s); gsub(/\|/, "\\|", s); return s }
  /^\.\\" BEGIN KEY TABLES/ { on = 1; next }
  /^\.\\" END KEY TABLES/ { on = 0 }
  !on { next }
  /^\.SS "/ {
    heading = plain(substr($0, 6, length($0) - 6)); colon = index(heading, ": ")
    editor = substr(heading, 1, colon - 1); group = substr(heading, colon + 2)
    if (editor != last) {
      if (last != "") print ""
      print "**" editor "**"; print ""; print "| Keys | What they do |"; print "|---|---|"; last = editor
    }
    print "| **" group "** | |"; next
  }
  /^\.B "/ { keys = plain(substr($0, 5, length($0) - 5)); getline words; sub(/\.$/, "", words)
             print "| " keys " | " plain(words) " |" }' "$page")
# What stands between the end of the README's BEGIN comment and its END
# comment, without the blank lines around it.
shown=$(awk '/^<!-- END KEY LISTS/ { on = 0 } on == 2 { print } on == 1 && /-->/ { on = 2 }
             /^<!-- BEGIN KEY LISTS/ { on = /-->/ ? 2 : 1 }' "$readme" | sed '/./,$!d')
if [ -z "$lists" ]; then
  echo "the man page $page has no key lists" >&2
  status=1
elif [ "$lists" != "$shown" ]; then
  echo "README.md: the key lists between <!-- BEGIN KEY LISTS --> and <!-- END KEY LISTS --> differ from the" \
       "key tables':" >&2
  diff <(printf '%s\n' "$shown") <(printf '%s\n' "$lists") >&2 || true
  echo "They should read:" >&2
  printf '%s\n' "$lists" >&2
  status=1
else
  echo "README.md: the key lists of both editors, as the key tables have them"
fi

# The golden screens, each whole in a code block of the guide.
text=$(cat "$guide")
for golden in tests/golden/screen1.txt tests/golden/screen2.txt; do
  # shellcheck disable=SC2016  # the backquotes are Markdown's fence
  block=$(printf '```\n%s\n```' "$(cat "$src/$golden")")
  if [[ $text != *"$block"* ]]; then
    echo "docs/DEVELOPING.md does not show $golden whole in a code block" >&2
    status=1
  fi
done
[ "$status" = 0 ] && echo "docs/DEVELOPING.md: both golden screens shown"
exit $status
