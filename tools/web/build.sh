#!/usr/bin/env bash
# Builds the game for the browser from the same sources as the native program:
# build-web/hexpress.html with its .js, .wasm and .data (the content folder packed in).
# The wasm libraries come first (tools/web/build-deps.sh, cached); tests and benchmarks are
# native-only and stay off.
#   tools/web/build.sh [extra cmake args...]      (HX_WEB_BUILD overrides the folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=tools/web/env.sh
source "$root/tools/web/env.sh"
"$root/tools/web/build-deps.sh" "$HX_WEB_BUILD"
out="$HX_WEB_BUILD"
if [ ! -f "$out/build.ninja" ]; then
  emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DHX_TESTS=OFF -DHX_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR="${HX_WERROR:-OFF}" "$@" \
    >"$out/configure.log" 2>&1 ||
    { tail -n 40 "$out/configure.log" >&2; exit 1; }
elif [ $# -gt 0 ]; then
  cmake "$out" "$@" >"$out/configure.log" 2>&1 || { tail -n 40 "$out/configure.log" >&2; exit 1; }
fi
cmake --build "$out" --target hexpress --parallel "$(nproc)"
for f in hexpress.html hexpress.js hexpress.wasm hexpress.data; do
  [ -f "$out/$f" ] || { echo "build: $out/$f is missing" >&2; exit 1; }
done
echo "build: $out/hexpress.html ready"
