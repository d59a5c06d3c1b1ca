#!/usr/bin/env bash
# Fails when a C++ file of the project is not laid out as clang-format lays
# it out with .clang-format, naming each such file and the first lines that
# differ. Fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# Every .cpp and .hpp of the checkout (git's list when there is one, so that
# build folders and stray files are left out).
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.hpp')
else
  mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.hpp' \) -print)
fi
if [ "${#files[@]}" -eq 0 ]; then
  echo "format-check: no C++ files found"
  exit 1
fi
problems=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc 2>/dev/null || echo 2)" -n 16 \
  clang-format --dry-run --Werror 2>&1 | grep -E ': error:' | cut -d: -f1,2 | sort -u -t: -k1,1 -k2,2n || true)
[ -z "$problems" ] && exit 0
echo "$problems" | head -40
echo "format-check: the lines above are not laid out as clang-format would ($(clang-format --version));"
echo "  run clang-format -i on their files"
exit 1
