#!/usr/bin/env bash
# `cpack -G DEB` makes filedesc_VERSION_ARCH.deb holding the program, the man
# page and the papers under /usr, whose dependencies dpkg-shlibdeps found in
# the program (a dynamically linked one needs the C library and ncurses).
#
#   deb_test.sh CPACK BUILD_DIR VERSION dynamic|static
set -euo pipefail
export LC_ALL=C
cpack=$1 build=$2 version=$3 link=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "$*" >&2; status=1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb="$work/filedesc_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { fail "no $deb; cpack made: $(cd "$work" && ls ./*.deb 2>/dev/null)"; exit 1; }

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
expected=$(printf '%s\n' ./usr/bin/filedesc ./usr/share/doc/filedesc/changelog.gz \
  ./usr/share/doc/filedesc/copyright ./usr/share/man/man1/filedesc.1.gz)
[ "$files" = "$expected" ] || fail "the package holds:"$'\n'"$files"$'\n'"expected:"$'\n'"$expected"
dpkg-deb -c "$deb" | awk '{print $2}' | grep -qv '^root/root$' && fail "files not owned by root:root"

[ "$(dpkg-deb -f "$deb" Package)" = filedesc ] || fail "Package: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version: $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
if [ "$link" = dynamic ]; then
  for lib in libc6 libtinfo6; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends has no $lib: $depends"
  done
fi
dpkg-deb -x "$deb" "$work/root"
file -b "$work/root/usr/bin/filedesc" | grep -q 'not stripped' && fail "the packaged program is not stripped"
exit $status
