#!/usr/bin/env bash
# Builds the browser version, then serves build-web/ on this machine only and prints the
# address to open: tools/web/serve.sh (PORT=9000 tools/web/serve.sh for another port).
# To try it on a phone, forward the port (for example `adb reverse tcp:8080 tcp:8080`).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=tools/web/env.sh
source "$root/tools/web/env.sh"
"$root/tools/web/build.sh"
exec node "$root/tools/web/server.mjs" "$HX_WEB_BUILD" "${PORT:-8080}"
