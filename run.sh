#!/usr/bin/env bash
# Builds filedesc and starts it in this terminal, in the directory this
# script was run from (that is where Short_D.txt and Long_D.TXT are written).
# Arguments are passed to the program.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/deps.sh
. "$top/scripts/deps.sh"
filedesc_need "${FILEDESC_BUILD_PACKAGES[@]}"

if [ ! -f "$top/build/CMakeCache.txt" ]; then
  # The program alone, optimised with debug information (the default build
  # type) and linked statically, which starts faster; ./test.sh adds the
  # tests to the same build folder (preset dev), with the same program.
  cmake -S "$top" -B "$top/build" -G Ninja -DBUILD_TESTING=OFF -DFILEDESC_STATIC=ON >/dev/null
fi
# The program and its man page (build/packaging/filedesc.1).
cmake --build "$top/build" --target filedesc filedesc_docs
exec "$top/build/filedesc" "$@"
