#!/usr/bin/env bash
# The include rule of the code: the engine never includes the game, and the folders of the
# engine and of the game include each other in one direction only (no folder reaches,
# through any chain of includes, back to itself). A folder is engine/NAME or game/NAME; its
# subfolders (engine/input/testing) belong to it; the program files at the top of game/
# (main.cpp, RegisterGameTypes) may include anything. The game also never names the maths
# library itself (glm), only the engine's maths. Arrows that still run back are listed,
# each with its reason, in tools/include-debt.txt; the check fails on any other back arrow,
# and on a listed arrow that no longer exists (so the list only shrinks).
#   tools/check-includes.sh [ROOT]     checks the tree at ROOT (default: this checkout)
#   tools/check-includes.sh --self-test
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

check() {
  local root="$1" debt="$1/tools/include-debt.txt" fail=0
  cd "$root"
  # "from-folder to-folder file:line" for every include of another folder.
  local edges
  edges="$(grep -rnoE '^#include "(engine|game)/[A-Za-z0-9_]+/' engine game 2>/dev/null |
    awk -F: '{
      split($1, p, "/"); if (p[3] == "" || $1 !~ /^(engine|game)\/[^/]+\//) next
      from = p[1] "/" p[2]
      inc = $3; sub(/^#include "/, "", inc); split(inc, q, "/"); to = q[1] "/" q[2]
      if (from != to) print from, to, $1 ":" $2
    }' || true)"
  # The engine knows nothing of the game.
  local up
  up="$(awk '$1 ~ /^engine\// && $2 ~ /^game\// {print "  " $3 " includes " $2}' <<<"$edges")"
  if [ -n "$up" ]; then
    echo "include rule: the engine includes the game:"
    echo "$up"
    fail=1
  fi
  # The game names the engine's maths (engine/math/Math.h), never the maths library.
  local lib
  lib="$(grep -rnE 'glm::|#include <glm/' game 2>/dev/null | sed 's/^/  /' || true)"
  if [ -n "$lib" ]; then
    echo "include rule: the game names the maths library; use hx::Vec3, hx::math:: (engine/math/Math.h):"
    echo "$lib"
    fail=1
  fi
  # Listed back arrows: "from -> to: reason".
  local listed=""
  if [ -f "$debt" ]; then listed="$(grep -vE '^\s*(#|$)' "$debt" | sed -E 's/^\s*([^ ]+)\s*->\s*([^ :]+).*/\1 \2/')"; fi
  while read -r from to; do
    [ -n "$from" ] || continue
    if ! grep -q "^$from $to " <<<"$edges"; then
      echo "include rule: $from -> $to is listed in tools/include-debt.txt but no longer exists; remove the line"
      fail=1
    fi
  done <<<"$listed"
  # Every other arrow must leave the folder graph without loops.
  local graph
  graph="$(awk 'NR == FNR { skip[$1 " " $2] = 1; next } !(($1 " " $2) in skip) { print $1, $2 }' \
    <(printf '%s\n' "$listed") <(printf '%s\n' "$edges") | sort -u)"
  local loop
  if ! loop="$(tsort <<<"$graph" 2>&1 >/dev/null)" || [ -n "$loop" ]; then
    echo "include rule: folders include each other in a loop:"
    grep -v '^tsort: -: input contains a loop:' <<<"$loop" | sed -E 's/^tsort: /  /' | while read -r f; do
      # The includes of each folder of the loop into the others, to show where it closes.
      echo "  $f"
    done
    local members
    members="$(grep -v 'input contains a loop' <<<"$loop" | sed -E 's/^tsort: //' | tr '\n' '|' | sed 's/|$//')"
    if [ -n "$members" ]; then
      awk -v m="^($members)\$" '$1 ~ m && $2 ~ m {print "    " $3 ": " $1 " -> " $2}' <<<"$edges" | sort | head -40
    fi
    fail=1
  fi
  return "$fail"
}

self_test() {
  local t
  t="$(mktemp -d)"
  trap 'rm -rf "$t"' RETURN
  local ok=1
  mk() { mkdir -p "$t/$1/$(dirname "$2")"; printf '%s\n' "${@:3}" >"$t/$1/$2"; }
  expect() {  # expect NAME 0|1
    if (check "$t/$1" >"$t/$1.out" 2>&1); then got=0; else got=1; fi
    if [ "$got" != "$2" ]; then
      echo "self-test $1: expected $2, got $got"
      cat "$t/$1.out"
      ok=0
    fi
  }
  mk clean engine/core/A.h '#include "engine/math/M.h"'
  mk clean engine/math/M.h '// nothing'
  mk clean game/core/G.h '#include "engine/core/A.h"'
  mk clean game/units/U.h '#include "game/core/G.h"'
  mk clean game/main.cpp '#include "game/units/U.h"'
  expect clean 0
  mk up engine/core/A.h '#include "game/core/G.h"'
  mk up game/core/G.h '// nothing'
  expect up 1
  mk maths game/units/U.h 'float d = glm::distance(a, b);'
  expect maths 1
  mk loop game/core/G.h '#include "game/units/U.h"'
  mk loop game/units/U.h '#include "game/economy/E.h"'
  mk loop game/economy/E.h '#include "game/core/G.h"'
  expect loop 1
  mk listed game/core/G.h '#include "game/units/U.h"'
  mk listed game/units/U.h '#include "game/core/G.h"'
  mk listed tools/include-debt.txt 'game/core -> game/units: the core still names a unit type'
  expect listed 0
  mk stale game/units/U.h '#include "game/core/G.h"'
  mk stale tools/include-debt.txt 'game/core -> game/units: gone already'
  expect stale 1
  [ "$ok" = 1 ] && echo "include rule self-test: passed"
  [ "$ok" = 1 ]
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
else
  check "${1:-$(dirname "$here")}" && echo "include rule: engine and game folders include in one direction"
fi
