#!/usr/bin/env bash
# Builds the scene-data loader's fuzz target (clang, libFuzzer, ASan, UBSan) in its own
# folder and runs it for a bounded time; exits non-zero on any crash, hang, leak or
# sanitizer report. New inputs it finds go to the build folder, not to the seed corpus.
#   tools/fuzz/run-fuzz.sh [SECONDS]     (default 60)
#   HX_FUZZ_BUILD=DIR  build folder (default build-fuzz next to the sources)
#   HX_FUZZ_JOBS=N     parallel fuzzing jobs (default 1)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
seconds="${1:-60}"
build="${HX_FUZZ_BUILD:-$root/build-fuzz}"
jobs="${HX_FUZZ_JOBS:-1}"
cxx="${HX_FUZZ_CXX:-clang++-14}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" --target fuzz_loader

work="$build/corpus"
artifacts="$build/artifacts"
mkdir -p "$work" "$artifacts"
rm -f "$artifacts"/*

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
parallel=()
if [ "$jobs" -gt 1 ]; then parallel=(-fork="$jobs"); fi
status=0
(cd "$build" && "$build/fuzz_loader" "$work" "$here/corpus" "${parallel[@]}" \
  -dict="$here/loader.dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -print_final_stats=1 -artifact_prefix="$artifacts/") || status=$?

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
  echo "run-fuzz: findings in $artifacts (exit $status)" >&2
  ls -l "$artifacts" >&2 || true
  exit 1
fi
echo "run-fuzz: nothing found in ${seconds} s"
