#!/usr/bin/env bash
# The browser build's tests: the stand-in standard headers against the native library,
# then the game's page in headless Chromium (tools/web/test.mjs), ending with one
# `RESULT ...` line of figures. Builds first (cached after the first run); installs
# Chromium (Debian's) and playwright-core (npm, into build-web/node_modules) when missing.
#   tools/web/test.sh          (HX_CHROMIUM=/path/to/chrome to use another browser)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=tools/web/env.sh
source "$root/tools/web/env.sh"
out="$HX_WEB_BUILD"
playwright_version=1.66.1

if [ -z "${HX_CHROMIUM:-}" ] && ! command -v chromium >/dev/null; then
  hx_web_need chromium
fi
"$root/tools/web/build.sh"

if [ "$(node -p "try { require('$out/node_modules/playwright-core/package.json').version } catch { '' }")" != "$playwright_version" ]; then
  echo "Installing playwright-core@$playwright_version into $out/node_modules"
  npm install --prefix "$out" --no-save --no-package-lock --no-audit --no-fund --loglevel=error \
    "playwright-core@$playwright_version" >/dev/null
fi

# The stand-in headers: the same program natively and in wasm must print the same text.
c="$out/compat-check"
mkdir -p "$c"
g++ -std=c++20 -O2 "$root/tools/web/compat/check.cpp" -o "$c/native"
em++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -isystem "$root/tools/web/include" -sSINGLE_FILE=1 \
  "$root/tools/web/compat/check.cpp" -o "$c/wasm.js"
"$c/native" >"$c/native.txt"
node "$c/wasm.js" >"$c/wasm.txt"
if grep -q MISMATCH "$c/native.txt" "$c/wasm.txt" || ! cmp -s "$c/native.txt" "$c/wasm.txt"; then
  echo "FAIL stand-in <charconv>/<coroutine> differ from the native library:"
  diff "$c/native.txt" "$c/wasm.txt" | head -n 10
  exit 1
fi
echo "ok   stand-in <charconv> and <coroutine> agree with the native library ($(wc -l <"$c/native.txt") lines)"

node "$root/tools/web/test.mjs" "$out" "$root"
