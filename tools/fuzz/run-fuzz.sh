#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan) in their own folder and runs each for
# a bounded time; exits non-zero on any crash, hang, leak or sanitizer report. New inputs go
# to the build folder, not to the seed corpora. The test command runs every target for a few
# seconds; a longer run by hand finds more. fuzz_scene builds the whole game under clang and
# plays each input headless, so it runs a few inputs a second at most. A finding is printed
# whole (the report and the input in base64); once mended, its input, minimised
# (-minimize_crash=1), goes to seeds/<kind>/ so every later run replays it first.
#   tools/fuzz/run-fuzz.sh [SECONDS] [TARGET...]   (default 60 seconds each, every target)
#   HX_FUZZ_BUILD=DIR  build folder (default build-fuzz next to the sources)
#   HX_FUZZ_JOBS=N     parallel fuzzing jobs per target (default 1)
#   HX_FUZZ_SEED=N     the fuzzer's random seed (default: a new one each run)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
seconds="${1:-60}"
shift || true
build="${HX_FUZZ_BUILD:-$root/build-fuzz}"
jobs="${HX_FUZZ_JOBS:-1}"
cxx="${HX_FUZZ_CXX:-clang++-14}"

# target: seed folders (space-separated), longest input, extra flags
declare -A seeds=(
  [fuzz_loader]="$here/corpus"
  [fuzz_store]="$here/seeds/store $root/tests/fixtures/storage"
  [fuzz_font]="$here/seeds/font $root/content/fonts"
  [fuzz_image]="$here/seeds/image $root/content/sprites"
  [fuzz_obj]="$here/seeds/obj"
  [fuzz_hexmap]="$here/seeds/hexmap $root/content/maps"
  [fuzz_scene]="$here/seeds/scene $root/content/scenes"
)
declare -A maxlen=([fuzz_loader]=8192 [fuzz_store]=65536 [fuzz_font]=200000 [fuzz_image]=131072
                   [fuzz_obj]=16384 [fuzz_hexmap]=16384 [fuzz_scene]=200000)
declare -A extra=([fuzz_loader]="-dict=$here/loader.dict" [fuzz_scene]="-dict=$build/scene.dict")
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(fuzz_loader fuzz_store fuzz_font fuzz_image fuzz_obj fuzz_hexmap fuzz_scene); fi

# The scene target builds the whole game: ccache, as tools/build.sh uses it, makes that cheap.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="${HX_FUZZ_CC:-${cxx/clang++/clang}}" "${launcher[@]}" >/dev/null
cmake --build "$build" --target "${targets[@]}" -- -j "${HX_JOBS:-4}"

# The scene target's dictionary: every key, type name and asset path the game scene uses.
grep -ohE '"[A-Za-z0-9_./#-]+"' "$root"/content/scenes/*.json | sort -u | sed 's/"/\\"/g; s/.*/"&"/' >"$build/scene.dict"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
parallel=()
if [ "$jobs" -gt 1 ]; then parallel=(-fork="$jobs"); fi
if [ -n "${HX_FUZZ_SEED:-}" ]; then parallel+=(-seed="$HX_FUZZ_SEED"); fi
# A finding, told so that a CI log alone reproduces it (the machine and its folders are gone
# afterwards): the sanitizer's report, then each input that failed, in base64 (gzipped first
# when that is shorter), with the commands that rebuild the file and replay it.
report() {
  local target="$1" status="$2" artifacts="$3" log="$4"
  echo "run-fuzz: $target: FINDING (exit $status); inputs in $artifacts, whole log $log"
  local first
  first="$(grep -nE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|ABORTING|==ERROR' "$log" |
    head -1 | cut -d: -f1 || true)"
  if [ -n "$first" ]; then sed -n "$((first > 5 ? first - 5 : 1)),$((first + 60))p" "$log"; else tail -40 "$log"; fi
  local input name size plain packed
  for input in "$artifacts"/*; do
    [ -f "$input" ] || continue
    name="$(basename "$input")"
    size="$(stat -c %s "$input")"
    echo "run-fuzz: $target: input $name ($size bytes, sha256 $(sha256sum "$input" | cut -d' ' -f1))"
    plain="$(base64 -w 0 <"$input")"
    packed="$(gzip -9n <"$input" | base64 -w 0)"
    if [ "${#packed}" -lt "${#plain}" ]; then
      plain="$packed"
      echo "  rebuild it: the lines between the markers into $name.b64, then base64 -d $name.b64 | gunzip > $name"
    else
      echo "  rebuild it: the lines between the markers into $name.b64, then base64 -d $name.b64 > $name"
    fi
    if [ "${#plain}" -le 65536 ]; then
      echo "-----BEGIN $name-----"
      printf '%s\n' "$plain" | fold -w 120
      echo "-----END $name-----"
    else
      echo "  (not printed: ${#plain} characters of base64)"
    fi
    echo "  replay it: $build/$target $name   (tools/fuzz/run-fuzz.sh builds $target)"
  done
}

failed=0
for target in "${targets[@]}"; do
  work="$build/corpus-$target"
  artifacts="$build/artifacts-$target"
  mkdir -p "$work" "$artifacts"
  rm -f "$artifacts"/*
  status=0
  # shellcheck disable=SC2086
  (cd "$build" && "$build/$target" "$work" ${seeds[$target]} "${parallel[@]}" ${extra[$target]:-} \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="${maxlen[$target]}" \
    -print_final_stats=1 -artifact_prefix="$artifacts/" 2>"$build/$target.log") || status=$?
  # One process prints its count at the end; forked jobs' totals are on the parent's status lines.
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' ||
    grep -oE '^#[0-9]+: cov' "$build/$target.log" | tail -1 | grep -oE '[0-9]+' || echo '?')"
  if [ "$status" -ne 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
    report "$target" "$status" "$artifacts" "$build/$target.log" >&2
    failed=1
  else
    echo "run-fuzz: $target: nothing found in $runs runs (${seconds} s)"
  fi
done
exit "$failed"
