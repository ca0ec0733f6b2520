#!/usr/bin/env bash
# Configures and builds one build folder: tools/build.sh [DIR] [extra cmake args...]
# Uses ccache when it is installed (several checkouts then share compiled objects);
# HX_JOBS limits the parallel jobs (default: every core); HX_WERROR=ON makes warnings errors
# (CI sets it; the dev preset of CMakePresets.json does the same).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build}"
shift || true
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_COMPILE_WARNING_AS_ERROR="${HX_WERROR:-OFF}" "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" --parallel "${HX_JOBS:-$(nproc)}"
