#!/usr/bin/env bash
# `cmake --install` puts the program, the man page and the papers where they
# belong, under a prefix given on the command line and under DESTDIR.
#
#   install_test.sh CMAKE BUILD_DIR BUILT_PROGRAM
set -euo pipefail
export LC_ALL=C
cmake=$1 build=$2 program=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# check ROOT: the installed tree under ROOT holds every file, the program the
# one that was built and the man page the one the build filled in.
check() {
  local root=$1 f
  for f in bin/filedesc share/man/man1/filedesc.1.gz share/doc/filedesc/copyright \
           share/doc/filedesc/changelog.gz; do
    [ -f "$root/$f" ] || { echo "missing after install: $root/$f" >&2; status=1; }
  done
  [ -x "$root/bin/filedesc" ] || { echo "not executable: $root/bin/filedesc" >&2; status=1; }
  cmp -s "$program" "$root/bin/filedesc" || { echo "$root/bin/filedesc is not the built program" >&2; status=1; }
  if ! gzip -dc "$root/share/man/man1/filedesc.1.gz" | cmp -s - "$build/packaging/filedesc.1"; then
    echo "$root/share/man/man1/filedesc.1.gz is not the built man page" >&2; status=1
  fi
}

"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
check "$work/prefix"

DESTDIR="$work/dest" "$cmake" --install "$build" --prefix /usr/local >/dev/null
check "$work/dest/usr/local"
left=$(cd "$work/dest" && find . -type f | sort)
if [ "$left" != "$(printf '%s\n' ./usr/local/bin/filedesc ./usr/local/share/doc/filedesc/changelog.gz \
                     ./usr/local/share/doc/filedesc/copyright ./usr/local/share/man/man1/filedesc.1.gz)" ]; then
  echo "DESTDIR install: unexpected files:" >&2; printf '%s\n' "$left" >&2; status=1
fi
exit $status
