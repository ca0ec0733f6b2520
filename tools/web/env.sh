# Shared settings of the browser-build scripts (sourced, not run): where the build goes,
# the environment Debian's emscripten needs, and a quiet installer for missing packages.
# Expects $root to be the repository root.
# Inside the checkout (git ignores build*/), so a build folder never serves another checkout's
# sources: a cached folder from a sibling clone would be rebuilt from that clone instead.
HX_WEB_BUILD="${HX_WEB_BUILD:-$root/build-web}"
# Debian's emcc wants a named python, and node does not look in Debian's module folder
# (where emscripten's acorn lives) unless told.
export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# hx_web_need PACKAGE...: installs the Debian packages that are missing.
hx_web_need() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
