#!/usr/bin/env bash
# Fails on any #include that runs against the layers, with one line per
# offence. The layers are those of CMakeLists.txt: a file of a subsystem's
# folder may include its own folder and those the subsystem links
# (filedesc_subsystem(NAME DEPS...)); the program's entry point,
# flow/main.cpp, what the filedesc executable links. A unit test (*_test.cpp)
# may include tests/support besides; nothing else in a subsystem's folder
# may include tests/.
# The terminal library's headers (curses, terminfo, termios) are included
# only in terminal/; the pseudo-terminal harness of the end-to-end tests and
# the benchmarks (tests/, bench/) may use termios for the pty it drives, and
# no more.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

failed=0
offence() { echo "layer-check: $*"; failed=1; }

# NAME -> the folders it may include, from the build.
declare -A allowed
folders=()
while read -r name deps; do
  allowed[$name]="$name $deps"
  folders+=("$name")
done < <(sed -n 's/^filedesc_subsystem(\([^)]*\)).*/\1/p' CMakeLists.txt)
read -ra program_libs < <(sed -n 's/^target_link_libraries(filedesc PRIVATE \([^)]*\)).*/\1/p' CMakeLists.txt)
program=""
for lib in "${program_libs[@]}"; do
  program+=" ${allowed[$lib]:-}"
done
if [ ${#folders[@]} -eq 0 ] || [ -z "${program// /}" ]; then
  echo "layer-check: the layers could not be read from CMakeLists.txt"
  exit 1
fi

for dir in "${folders[@]}"; do
  for f in "$dir"/*.hpp "$dir"/*.cpp; do
    [ -e "$f" ] || continue
    may="${allowed[$dir]}"
    [ "$f" = flow/main.cpp ] && may="$program"
    [[ "$f" == *_test.cpp ]] && may+=" tests"
    while IFS=: read -r line folder; do
      [[ " $may " == *" $folder "* ]] || offence "$f:$line includes $folder/, which $dir may not"
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$f" |
             sed -E 's/^([0-9]+):[^"]*"([a-z]+)\/.*/\1:\2/')
  done
done

terminal_headers='curses\.h|ncurses[a-z_]*\.h|ncursesw/[^>]*|term\.h|term_entry\.h|termcap\.h|unctrl\.h|(sys/)?termios\.h'
while IFS=: read -r f line text; do
  case "$f" in
    terminal/*) continue ;;
    tests/*|bench/*) [[ "$text" =~ \<(sys/)?termios\.h\> ]] && continue ;;
  esac
  header=${text#*<}
  offence "$f:$line includes <${header%%>*}>, which only terminal/ may"
done < <(git ls-files --cached --others --exclude-standard -- '*.hpp' '*.cpp' '*.h' |
         xargs grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($terminal_headers)>" /dev/null || true)

exit $failed
