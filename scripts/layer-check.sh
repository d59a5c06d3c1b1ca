#!/usr/bin/env bash
# Fails on any #include that runs against the layers, with one line per
# offence. The layers are those of the build files:
#   - a file of a subsystem's folder may include its own folder and those
#     the subsystem links (filedesc_subsystem(NAME DEPS...) in
#     CMakeLists.txt); the program's entry point, flow/main.cpp, what the
#     filedesc executable links. A unit test (*_test.cpp) may include tests/
#     besides; nothing else in a subsystem's folder may include tests/.
#   - tests/support: the notations of every level (the testformats library
#     of tests/support/CMakeLists.txt: KeyScript, GoldenForm) are linked by
#     the pty harness and the benchmarks without the production libraries,
#     so they may include only base/ and screen/ (the shared types and key
#     codes) and each other; the rest of tests/support may include any
#     folder but terminal/, which no unit test links.
#   - fuzz/: a target NAMEFuzz.cpp may include fuzz/ and the folders of
#     what it links (filedesc_fuzz_target(NAME LIBS...) in
#     fuzz/CMakeLists.txt); the files every target shares, what every
#     target links.
# A folder of ours is named the same way in the quoted and the angle form.
# No include is relative ("../memo/MemoEditor.hpp"): a header is named from
# the top of the tree, so that the folder it is in is the folder checked.
# The terminal library's headers (curses, terminfo, termios) are included,
# in either form, only in terminal/; the pseudo-terminal harness of the
# end-to-end tests and the benchmarks (tests/, bench/) may use termios for
# the pty it drives, and no more.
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
read -ra support_libs < <(sed -n 's/^ *target_link_libraries(testsupport PUBLIC \([^)]*\)).*/\1/p' tests/support/CMakeLists.txt)
read -ra format_sources < <(sed -n 's/^add_library(testformats STATIC \([^)]*\)).*/\1/p' tests/support/CMakeLists.txt)
if [ ${#folders[@]} -eq 0 ] || [ ${#program_libs[@]} -eq 0 ] || [ ${#support_libs[@]} -eq 0 ] ||
   [ ${#format_sources[@]} -eq 0 ]; then
  echo "layer-check: the layers could not be read from CMakeLists.txt and tests/support/CMakeLists.txt"
  exit 1
fi
ours=" ${folders[*]} tests fuzz bench "

# folders_of LIB...: the folders that a target linking the LIBs may include.
folders_of() {
  local lib out=""
  for lib in "$@"; do
    case "$lib" in
      testformats) out+=" tests" ;;
      testsupport) out+=" tests $(folders_of "${support_libs[@]}")" ;;
      *) out+=" ${allowed[$lib]:-}" ;;
    esac
  done
  echo "$out"
}

# check FILE MAY: every quoted include of a folder, and every include of
# a folder of ours in the angle form, in FILE names one of the folders MAY.
check() {
  local f=$1 may=$2 line form folder
  while IFS=: read -r line form folder; do
    [ "$form" = '"' ] || [[ "$ours" == *" $folder "* ]] || continue
    [[ " $may " == *" $folder "* ]] || offence "$f:$line includes $folder/, which ${f%/*}/ may not"
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][a-z]+/' "$f" |
           sed -E 's/^([0-9]+):[^"<]*(["<])([a-z]+)\/.*/\1:\2:\3/')
}

# The subsystems.
program=$(folders_of "${program_libs[@]}")
for dir in "${folders[@]}"; do
  for f in "$dir"/*.hpp "$dir"/*.cpp; do
    [ -e "$f" ] || continue
    may="${allowed[$dir]}"
    [ "$f" = flow/main.cpp ] && may="$program"
    [[ "$f" == *_test.cpp ]] && may+=" tests"
    check "$f" "$may"
  done
done

# tests/support: the formats, and the rest.
formats=()
for source in "${format_sources[@]}"; do
  formats+=("tests/support/${source%.cpp}.hpp" "tests/support/$source")
done
anything_but_terminal="tests"
for dir in "${folders[@]}"; do
  [ "$dir" = terminal ] || anything_but_terminal+=" $dir"
done
while read -r f; do
  if [[ " ${formats[*]} " == *" $f "* ]]; then
    check "$f" "base screen tests"
    while IFS=: read -r line header; do
      [[ " ${formats[*]} " == *" $header "* ]] ||
        offence "$f:$line includes $header, which the formats of tests/support may not"
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]tests/' "$f" |
             sed -E 's/^([0-9]+):[^"<]*["<]([^">]*)[">].*/\1:\2/')
  else
    check "$f" "$anything_but_terminal"
  fi
done < <(git ls-files --cached --others --exclude-standard -- 'tests/support/*.hpp' 'tests/support/*.cpp')

# fuzz/: each target what it links; the shared files what all of them link.
shared=""
first=1
while read -r name libs; do
  # shellcheck disable=SC2086  # the libraries, one word each
  may="fuzz $(folders_of $libs)"
  [ -e "fuzz/${name}Fuzz.cpp" ] && check "fuzz/${name}Fuzz.cpp" "$may"
  if [ "$first" = 1 ]; then
    shared="$may"
    first=0
  else
    common=""
    for folder in $shared; do
      [[ " $may " == *" $folder "* ]] && common+=" $folder"
    done
    shared="$common"
  fi
done < <(sed -n 's/^filedesc_fuzz_target(\([^)]*\)).*/\1/p' fuzz/CMakeLists.txt)
for f in fuzz/*.hpp fuzz/*.cpp; do
  [ -e "$f" ] || continue
  [[ "$f" == *Fuzz.cpp ]] || check "$f" "$shared"
done

cpp_files() { git ls-files --cached --others --exclude-standard -- '*.hpp' '*.cpp' '*.h'; }

# No relative include anywhere.
while IFS=: read -r f line text; do
  header=$(sed -E 's/^[^"<]*["<]([^">]*)[">].*/\1/' <<<"$text")
  offence "$f:$line includes $header, a relative path; name the header from the top of the tree"
done < <(cpp_files | xargs grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](\.\.?/|[^">]*/\.\.?/)' /dev/null || true)

# The terminal library's headers, in either form, only in terminal/.
terminal_headers='curses\.h|ncurses[a-z_]*\.h|ncursesw/[^>"]*|term\.h|term_entry\.h|termcap\.h|unctrl\.h|(sys/)?termios\.h'
while IFS=: read -r f line text; do
  case "$f" in
    terminal/*) continue ;;
    tests/*|bench/*) [[ "$text" =~ [\<\"](sys/)?termios\.h[\>\"] ]] && continue ;;
  esac
  header=$(sed -E 's/^[^"<]*["<]([^">]*)[">].*/\1/' <<<"$text")
  offence "$f:$line includes $header, which only terminal/ may"
done < <(cpp_files | xargs grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($terminal_headers)[>\"]" /dev/null ||
         true)

exit $failed
