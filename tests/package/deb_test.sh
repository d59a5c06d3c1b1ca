#!/usr/bin/env bash
# `cpack -G DEB` makes filedesc_VERSION_ARCH.deb holding the program, the man
# page and the papers under /usr, whose dependencies dpkg-shlibdeps found in
# the program. A dynamically linked one needs the C library and ncurses and
# nothing else: no C++ runtime library (libstdc++, libgcc_s, libm), since
# the program is built without exceptions and RTTI and has its own
# allocation operators.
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
dpkg-deb -x "$deb" "$work/root"
if [ "$link" = dynamic ]; then
  # The packages, one a line, without their versions.
  packages=$(tr ',' '\n' <<<"$depends" | sed 's/(.*//; s/[[:space:]]//g' | sort)
  [ "$packages" = "$(printf '%s\n' libc6 libncursesw6 libtinfo6)" ] ||
    fail "Depends is not libc6, libncursesw6 and libtinfo6: $depends"
  needed=$(readelf -d "$work/root/usr/bin/filedesc" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort)
  [ "$needed" = "$(printf '%s\n' libc.so.6 libncursesw.so.6 libtinfo.so.6)" ] ||
    fail "the program needs other libraries than libc, libncursesw and libtinfo:"$'\n'"$needed"
fi
file -b "$work/root/usr/bin/filedesc" | grep -q 'not stripped' && fail "the packaged program is not stripped"
exit $status
