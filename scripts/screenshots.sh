#!/usr/bin/env bash
# Makes the README's two screenshots again, in a real terminal emulator:
# build/filedesc in an 80x25 xterm under a virtual X server, the keys typed
# by xdotool, each screen taken by ImageMagick's import.
#
#   scripts/screenshots.sh [OUTDIR]     (default: docs/)
#
# Writes OUTDIR/screen1.png (a short description typed) and
# OUTDIR/screen2.png (a few lines typed in the memo). Not part of the tests;
# run it again when the screens change. As root it installs what it needs
# (xvfb, xterm, xdotool, imagemagick, a monospaced font) with apt-get.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(cd "${1:-$top/docs}" && pwd)
# shellcheck source=scripts/deps.sh
. "$top/scripts/deps.sh"
filedesc_need "${FILEDESC_BUILD_PACKAGES[@]}" xvfb xterm xdotool imagemagick fonts-dejavu-core

if [ ! -f "$top/build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$top/build" -G Ninja -DBUILD_TESTING=OFF -DFILEDESC_STATIC=ON >/dev/null
fi
cmake --build "$top/build" --target filedesc >/dev/null

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "screenshots: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY

# The program runs in a folder of its own, so no description file of the
# checkout is touched. xterm's default colours are kept, as a user has them.
mkdir "$work/run"
LC_ALL=C.UTF-8 xterm -u8 -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 13 -bw 0 \
  -xrm 'XTerm*cursorBlink: never' -title filedesc \
  -e sh -c "cd '$work/run' && exec '$top/build/filedesc'" &
xterm_pid=$!

window=$(xdotool search --sync --name '^filedesc$' | head -n 1)
xdotool windowfocus --sync "$window"
sleep 1

# key NAME...: one key after another, a little apart, as a person types.
key() { xdotool key --delay 60 "$@"; sleep 0.3; }
text() { xdotool type --delay 30 "$1"; sleep 0.3; }
shot() { import -window "$window" "$out/$1"; echo "screenshots: $out/$1"; }

text "Survey of the spring bird counts, 2026"
shot screen1.png

key Return
sleep 0.5
text "Counts of the twelve transects walked between March and May, one row per"
key Return
text "sighting: date, transect, species, number seen and the observer's initials."
key Return
key Return
text "Two walks were missed in April (rain). "
shot screen2.png

# Escape saves the memo and ends the program; the xterm closes with it.
key Escape
for _ in $(seq 50); do kill -0 "$xterm_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$xterm_pid" 2>/dev/null; then
  echo "screenshots: the program did not end on Escape" >&2
  kill "$xterm_pid"
  exit 1
fi
echo "screenshots: the program wrote $(wc -c <"$work/run/Short_D.txt") + $(wc -c <"$work/run/Long_D.TXT") bytes"
