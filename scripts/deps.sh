# shellcheck shell=bash
# Shared by run.sh, test.sh and bench/run.sh: makes sure the Debian packages
# a step needs are installed. Sourced, not run.
#
# filedesc_need PKG...   installs the missing packages with apt-get when we
#                        are root; otherwise prints the one command that would
#                        install them and returns 1 (the scripts run with
#                        set -e, so they stop there).

filedesc_missing_packages() {
  local pkg missing=()
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ "${#missing[@]}" -eq 0 ] || printf '%s\n' "${missing[@]}"
}

filedesc_need() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    # Not a Debian-like system: say what we need and let the build find it.
    echo "filedesc: not a Debian or Ubuntu system; make sure these are installed: $*" >&2
    return 0
  fi
  local missing
  mapfile -t missing < <(filedesc_missing_packages "$@")
  [ "${#missing[@]}" -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "filedesc: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    # The package lists are refreshed once per run of a script, and only
    # when something is missing.
    if [ -z "${FILEDESC_APT_UPDATED:-}" ]; then
      apt-get update -q || return 1
      export FILEDESC_APT_UPDATED=1
    fi
    apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null || return 1
  else
    echo "filedesc: missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
}

# The package lists, read by the scripts that source this file.
# shellcheck disable=SC2034
# What building the program needs (all that ./run.sh installs).
FILEDESC_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libncurses-dev)
# What the tests add: GoogleTest for the unit tests; clang for the second
# compiler's build, clang-format and clang-tidy for the format and static
# checks; the terminal emulator library and tmux for the end-to-end tests;
# cmark, groff, mandoc, dpkg-dev and file for the checks of the README, the
# man page and the package (gzip and dpkg are part of every Debian system);
# clang's runtime for libFuzzer and the sanitizers of the fuzz targets.
# shellcheck disable=SC2034
FILEDESC_TEST_PACKAGES=(libgtest-dev clang clang-format clang-tidy libclang-rt-14-dev libvterm-dev tmux cmark groff-base
  mandoc dpkg-dev file)
