#!/usr/bin/env bash
# Formats the C++ sources with clang-format and the checkout's .clang-format.
#   tools/format.sh [PATH...]           rewrites the files in place (default: every tracked
#                                       .cpp and .h file; a folder means its files)
#   tools/format.sh --check [PATH...]   changes nothing; lists the files that would change
#                                       and fails when there is one (the CI check)
# Shims standing in for other projects' headers (tools/web/include, tools/web/compat) keep
# the layout of their originals and are left alone.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
command -v clang-format >/dev/null 2>&1 || { echo "format: clang-format is not installed" >&2; exit 2; }
mapfile -t files < <(git ls-files -- "${@:-.}" | grep -E '\.(cpp|h)$' | grep -vE '^tools/web/(include|compat)/' || true)
[ "${#files[@]}" -gt 0 ] || exit 0
if [ "$check" = 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 32 clang-format -i --style=file
  exit 0
fi
bad=0
for f in "${files[@]}"; do
  if ! clang-format --style=file "$f" | cmp -s - "$f"; then
    echo "format: $f differs from .clang-format (tools/format.sh $f)"
    bad=1
  fi
done
exit "$bad"
