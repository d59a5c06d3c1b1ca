#!/usr/bin/env bash
# The man page (as the build filled it in) is clean man(7) roff: groff with
# every warning on and mandoc's linter have nothing to say about it, and it
# renders with the sections a reader looks for; and its key lists are the
# ones the program prints for --help, line for line (both are written from
# the key tables by the same code; this shows that the build filled them in).
#
#   manpage_test.sh filedesc.1 filedesc
set -euo pipefail
export LC_ALL=C
page=$1
status=0
groff_warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
if [ -n "$groff_warnings" ]; then
  echo "groff:" >&2; printf '%s\n' "$groff_warnings" >&2; status=1
fi
if ! lint=$(mandoc -Tlint "$page" 2>&1) || [ -n "$lint" ]; then
  echo "mandoc -Tlint:" >&2; printf '%s\n' "$lint" >&2; status=1
fi
text=$(mandoc -Tascii "$page" | sed $'s/.\b//g')
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS"; do
  if ! grep -qx "$section" <<<"$text"; then
    echo "the man page has no $section section" >&2; status=1
  fi
done
# The key lines of the page (.B "keys" then the words) and of --help (four
# blanks, the keys, the words), each as "keys words" with single blanks.
program=${2:-}
if [ -n "$program" ]; then
  page_keys=$(awk '/^\.\\" BEGIN KEY TABLES/ { on = 1 } /^\.\\" END KEY TABLES/ { on = 0 }
                   on && /^\.B "/ { k = substr($0, 5, length($0) - 5); getline w; sub(/\.$/, "", w)
                                    gsub(/\\-/, "-", k); gsub(/\\-/, "-", w); print k " " w }' "$page")
  help_keys=$("$program" --help | sed -n 's/^    \([^ ].*\)$/\1/p' | tr -s ' ')
  if [ -z "$page_keys" ]; then
    echo "the man page has no key lists" >&2; status=1
  elif [ "$page_keys" != "$help_keys" ]; then
    echo "the man page's key lists differ from --help's:" >&2
    diff <(printf '%s\n' "$page_keys") <(printf '%s\n' "$help_keys") >&2 || true
    status=1
  fi
fi
exit $status
