#!/usr/bin/env bash
# The man page (as the build filled it in) is clean man(7) roff: groff with
# every warning on and mandoc's linter have nothing to say about it, and it
# renders with the sections a reader looks for.
#
#   manpage_test.sh filedesc.1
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
exit $status
