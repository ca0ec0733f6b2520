#!/usr/bin/env bash
# The link rule of the game: each game folder is a static library (hx_module in its
# CMakeLists.txt) whose DEPS name only folders below it, and its objects use no symbol that
# only a library outside those DEPS defines. The include rule (check-includes.sh) keeps the
# headers in one direction; this keeps the definitions there too (a class declared in one
# folder and defined in another names the other at link time without any include).
#   tools/check-links.sh ROOT LIB...    LIB: the built libhexpress_NAME.a of each game folder
#   tools/check-links.sh --self-test
set -euo pipefail

# "library dependency" for every hexpress_ DEPS entry of the game's hx_module calls.
deps_of_tree() {
  local root="$1" f
  for f in "$root"/game/CMakeLists.txt "$root"/game/*/CMakeLists.txt; do
    awk '
      /hx_module\(/ { inmod = 1; name = $0; sub(/.*hx_module\(/, "", name); sub(/[ \t].*/, "", name); indeps = 0 }
      inmod {
        line = $0
        if (line ~ /DEPS/) { indeps = 1; sub(/.*DEPS/, "", line) }
        if (indeps) {
          n = split(line, w, /[ \t)]+/)
          for (i = 1; i <= n; ++i) if (w[i] ~ /^hexpress_/) print name, w[i]
        }
        if ($0 ~ /\)/) inmod = 0
      }' "$f"
  done
}

check() {
  local root="$1"
  shift
  local fail=0 deps
  deps="$(deps_of_tree "$root")"
  # The declared graph itself runs one way.
  local loop
  if ! loop="$(tsort <<<"$deps" 2>&1 >/dev/null)" || [ -n "$loop" ]; then
    echo "link rule: the game's libraries name each other in a loop in their DEPS:"
    grep -v 'input contains a loop' <<<"$loop" | sed -E 's/^tsort: /  /'
    fail=1
  fi
  # Defined and used symbols of every library, as "library symbol".
  local defined="" used="" lib name
  for lib in "$@"; do
    name="$(basename "$lib" .a)"
    name="${name#lib}"
    defined+="$(nm -g --defined-only "$lib" 2>/dev/null | awk -v n="$name" 'NF >= 3 { print n, $3 }')"$'\n'
    used+="$(nm -u "$lib" 2>/dev/null | awk -v n="$name" 'NF >= 2 && $1 == "U" { print n, $2 }')"$'\n'
  done
  # Each use of a symbol that the library does not define itself but another game library
  # does must be of a library reachable through the DEPS.
  local bad
  bad="$(awk -v deps="$deps" '
    BEGIN {
      n = split(deps, lines, "\n")
      for (i = 1; i <= n; ++i) if (split(lines[i], p, " ") == 2) edge[p[1], ++count[p[1]]] = p[2]
    }
    function reach(from, to,    i, stack, top, seen, cur) {
      top = 0; stack[++top] = from
      while (top > 0) {
        cur = stack[top--]
        if (cur == to) return 1
        if (cur in seen) continue
        seen[cur] = 1
        for (i = 1; i <= count[cur]; ++i) stack[++top] = edge[cur, i]
      }
      return 0
    }
    FNR == NR { if ($2 != "") { def[$1, $2] = 1; owners[$2] = owners[$2] " " $1 }; next }
    $2 != "" && !(($1, $2) in def) && ($2 in owners) {
      m = split(owners[$2], o, " "); ok = 0
      for (i = 1; i <= m; ++i) if (reach($1, o[i])) ok = 1
      if (!ok) print $1 " uses " $2 " from" owners[$2]
    }' <(printf '%s' "$defined") <(printf '%s' "$used") | sort -u)"
  if [ -n "$bad" ]; then
    echo "link rule: a game library uses definitions of a library outside its DEPS (shown demangled):"
    while read -r from _ sym _ owner; do
      echo "  $from -> $owner: $(c++filt <<<"$sym")"
    done <<<"$bad" | sort -u | head -40
    fail=1
  fi
  return "$fail"
}

self_test() {
  local t ok=1
  t="$(mktemp -d)"
  trap 'rm -rf "$t"' RETURN
  mkdir -p "$t/game/low" "$t/game/high"
  printf 'hx_module(hexpress_low SOURCES low.cpp\n  DEPS hx_core)\n' >"$t/game/low/CMakeLists.txt"
  printf 'hx_module(hexpress_high SOURCES high.cpp DEPS hexpress_low)\n' >"$t/game/high/CMakeLists.txt"
  build() {  # build LOWSRC HIGHSRC
    printf '%s\n' "$1" >"$t/low.cpp"
    printf '%s\n' "$2" >"$t/high.cpp"
    c++ -c "$t/low.cpp" -o "$t/low.o" && c++ -c "$t/high.cpp" -o "$t/high.o" &&
      rm -f "$t/libhexpress_low.a" "$t/libhexpress_high.a" &&
      ar rcs "$t/libhexpress_low.a" "$t/low.o" && ar rcs "$t/libhexpress_high.a" "$t/high.o"
  }
  expect() {  # expect NAME 0|1
    local got=0
    check "$t" "$t/libhexpress_low.a" "$t/libhexpress_high.a" >"$t/out" 2>&1 || got=1
    if [ "$got" != "$2" ]; then
      echo "self-test $1: expected $2, got $got"
      cat "$t/out"
      ok=0
    fi
  }
  build 'int Low() { return 1; }' 'int Low(); int High() { return Low(); }'
  expect downward-use 0
  build 'int High(); int Low() { return High(); }' 'int High() { return 2; }'
  expect upward-use 1
  printf 'hx_module(hexpress_low SOURCES low.cpp DEPS hexpress_high)\n' >"$t/game/low/CMakeLists.txt"
  build 'int Low() { return 1; }' 'int Low(); int High() { return Low(); }'
  expect deps-loop 1
  [ "$ok" = 1 ] && echo "check-links self-test: ok"
  [ "$ok" = 1 ]
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
else
  root="${1:?usage: check-links.sh ROOT LIB... | --self-test}"
  shift
  check "$root" "$@" && echo "link rule: ok ($# libraries)"
fi
