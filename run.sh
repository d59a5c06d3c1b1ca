#!/usr/bin/env bash
# Builds filedesc and starts it in this terminal, in the directory this
# script was run from (that is where Short_D.txt and Long_D.TXT are written).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/deps.sh
. "$top/scripts/deps.sh"
filedesc_need "${FILEDESC_BUILD_PACKAGES[@]}"

if [ ! -f "$top/build/CMakeCache.txt" ]; then
  # A first build needs neither the emulator of the end-to-end tests nor the
  # benchmark drivers; ./test.sh turns them on in the same build folder.
  cmake -S "$top" -B "$top/build" -G Ninja -DFILEDESC_E2E=OFF -DFILEDESC_BENCH=OFF >/dev/null
fi
cmake --build "$top/build" --target filedesc
exec "$top/build/filedesc"
