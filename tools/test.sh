#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   tools/test.sh            the normal build (build/)
#   tools/test.sh --asan     the AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/),
#                            then a few seconds of each fuzz target (clang)
# The normal run also builds the game for the browser and tests it in headless Chromium
# (tools/web/test.sh); HX_SKIP_WEB=1 leaves that out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
dir="$root/build"
# Named explicitly: a folder first configured by play.sh has tests and benchmarks off.
args=(-DHX_TESTS=ON -DHX_BENCH=ON)
if [ "${1:-}" = "--asan" ]; then
  dir="$root/build-asan"
  args=(-DHX_TESTS=ON -DHX_SANITIZE=ON -DHX_BENCH=OFF)
fi
"$root/tools/build.sh" "$dir" "${args[@]}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
(cd "$dir" && ctest --output-on-failure --parallel "$(nproc)" --timeout 900)
# A short fuzzing run of every target (seconds each; tools/fuzz/run-fuzz.sh 600 by hand
# finds more). It needs clang; HX_FUZZ_SECONDS=0 leaves it out. The seed is fixed here so a
# finding in a test run is found again by the same command on another machine; the long
# runs by hand take a new seed each time.
if [ "${1:-}" = "--asan" ] && [ "${HX_FUZZ_SECONDS:-5}" != "0" ]; then
  if command -v "${HX_FUZZ_CXX:-clang++-14}" >/dev/null; then
    HX_FUZZ_SEED="${HX_FUZZ_SEED:-1}" "$root/tools/fuzz/run-fuzz.sh" "${HX_FUZZ_SECONDS:-5}"
  else
    echo "test: no clang, the fuzz targets are left out" >&2
  fi
fi
if [ "${1:-}" != "--asan" ] && [ "${HX_SKIP_WEB:-0}" != "1" ]; then
  "$root/tools/web/test.sh"
fi
