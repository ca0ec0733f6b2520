#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Flags go to the game, e.g.
#   tools/play.sh --window 720x1280
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" "$root/build" -DHX_TESTS=OFF -DHX_BENCH=OFF
cd "$root"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "No display found: running in a virtual one (xvfb-run). Use --headless for the loop alone."
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$root/build/hexpress" --content "$root/content" "$@"
fi
exec "$root/build/hexpress" --content "$root/content" "$@"
