#!/usr/bin/env bash
# Builds the native libraries the browser build links, for WebAssembly, from Debian's own
# source packages: SDL2, Bullet and SQLite, all static, into build-web/deps/prefix. The
# header-only libraries (GLM, nlohmann-json, CLI11, stb) come from Debian's installed headers
# through a folder of symlinks, because putting /usr/include on a wasm include path would let
# glibc's headers shadow emscripten's libc. The stb implementations Debian ships compiled in
# libstb.so are compiled here once for wasm.
#
# Each library is skipped when its stamp is present; delete build-web/deps to start over.
# The sources come through a private apt configuration with a deb-src entry under
# build-web/deps/apt: nothing of the machine's own apt set-up is changed.
#   tools/web/build-deps.sh [BUILD_DIR]      (default: build-web/ in the checkout)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=tools/web/env.sh
source "$root/tools/web/env.sh"
hx_web_need emscripten node-acorn dpkg-dev tcl cmake ninja-build \
  libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev
out="${1:-$HX_WEB_BUILD}"
deps="$out/deps"
prefix="$deps/prefix"
mkdir -p "$deps/src" "$deps/build" "$prefix/include" "$prefix/lib/pkgconfig" "$prefix/lib/cmake"
jobs="$(nproc)"

stamp() { [ -f "$prefix/.done-$1" ]; }
done_() { touch "$prefix/.done-$1"; }
log() { echo "build-deps: $*"; }

# --- Debian source packages through a private deb-src entry --------------------------------
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$deps/apt/parts"
  -o "Dir::State::Lists=$deps/apt/lists" -o "Dir::Cache=$deps/apt/cache" -o Debug::NoLocking=1
  -o APT::Sandbox::User="$(id -un)")
fetched=0
fetch_source() {  # fetch_source PACKAGE: unpacks Debian's source of PACKAGE under deps/src
  local pkg="$1"
  if compgen -G "$deps/src/${pkg}_*.dsc" >/dev/null; then return; fi
  if [ "$fetched" = 0 ]; then
    mkdir -p "$deps/apt/parts" "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial"
    cat >"$deps/apt/parts/debian-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    log "reading Debian's source index"
    apt-get "${apt_opts[@]}" -qq update
    fetched=1
  fi
  log "fetching the source of $pkg"
  (cd "$deps/src" && apt-get "${apt_opts[@]}" -qq source "$pkg" >/dev/null)
}
src_dir() {  # the unpacked tree of a source package
  find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n 1
}

# --- header-only libraries: symlinks to Debian's headers ------------------------------------
for h in glm nlohmann CLI stb; do
  [ -d "/usr/include/$h" ] || { echo "build-deps: /usr/include/$h missing (tools/install-deps.sh installs it)" >&2; exit 1; }
  ln -sfn "/usr/include/$h" "$prefix/include/$h"
done
# CMake packages for them, so the project's find_package calls work unchanged under emcmake.
write_header_package() {  # write_header_package PACKAGE TARGET
  local dir="$prefix/lib/cmake/$1"
  mkdir -p "$dir"
  cat >"$dir/$1Config.cmake" <<EOF
# Header-only $1 for the browser build: Debian's headers through $prefix/include.
if(NOT TARGET $2)
  add_library($2 INTERFACE IMPORTED)
  set_target_properties($2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
endif()
set($1_FOUND TRUE)
EOF
}
write_header_package glm glm::glm
write_header_package nlohmann_json nlohmann_json::nlohmann_json
write_header_package CLI11 CLI11::CLI11

# --- stb: the implementations Debian compiles into libstb.so -------------------------------
if ! stamp stb; then
  log "stb"
  b="$deps/build/stb"
  mkdir -p "$b"
  objs=()
  for part in image:STB_IMAGE_IMPLEMENTATION image_write:STB_IMAGE_WRITE_IMPLEMENTATION \
      truetype:STB_TRUETYPE_IMPLEMENTATION rect_pack:STB_RECT_PACK_IMPLEMENTATION \
      perlin:STB_PERLIN_IMPLEMENTATION; do
    name="${part%%:*}"
    printf '#define %s\n#include "stb_%s.h"\n' "${part#*:}" "$name" >"$b/stb_$name.c"
    emcc -Oz -c -I"$prefix/include/stb" "$b/stb_$name.c" -o "$b/stb_$name.o"
    objs+=("$b/stb_$name.o")
  done
  emar rcs "$prefix/lib/libstb.a" "${objs[@]}"
  cat >"$prefix/lib/pkgconfig/stb.pc" <<EOF
Name: stb
Description: stb single-file libraries (Debian's headers, implementations built for wasm)
Version: 0
Cflags: -I$prefix/include/stb
Libs: -L$prefix/lib -lstb
EOF
  done_ stb
fi

# --- SDL2 -----------------------------------------------------------------------------------
if ! stamp sdl2; then
  fetch_source libsdl2
  s="$(src_dir libsdl2)"
  log "SDL2 from $(basename "$s") (configuring takes a few minutes)"
  emcmake cmake -S "$s" -B "$deps/build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF >"$deps/build/sdl2.log" 2>&1 || { tail -n 30 "$deps/build/sdl2.log" >&2; exit 1; }
  cmake --build "$deps/build/sdl2" --parallel "$jobs" >>"$deps/build/sdl2.log" 2>&1
  cmake --install "$deps/build/sdl2" >>"$deps/build/sdl2.log" 2>&1
  done_ sdl2
fi

# --- Bullet (single precision, as Debian's bullet.pc) ---------------------------------------
if ! stamp bullet; then
  fetch_source bullet
  s="$(src_dir bullet)"
  log "Bullet from $(basename "$s")"
  emcmake cmake -S "$s" -B "$deps/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DBUILD_EGL=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_GLUT=OFF \
    -DINSTALL_LIBS=ON >"$deps/build/bullet.log" 2>&1 || { tail -n 30 "$deps/build/bullet.log" >&2; exit 1; }
  cmake --build "$deps/build/bullet" --parallel "$jobs" >>"$deps/build/bullet.log" 2>&1
  cmake --install "$deps/build/bullet" >>"$deps/build/bullet.log" 2>&1
  done_ bullet
fi

# --- SQLite: the amalgamation made natively (needs tclsh), compiled for wasm ----------------
if ! stamp sqlite; then
  fetch_source sqlite3
  s="$(src_dir sqlite3)"
  log "SQLite from $(basename "$s")"
  b="$deps/build/sqlite"
  mkdir -p "$b"
  if [ ! -f "$b/sqlite3.c" ]; then
    (cd "$b" && "$s/configure" --disable-tcl >"$b/configure.log" 2>&1 && make sqlite3.c >"$b/make.log" 2>&1) ||
      { tail -n 30 "$b/configure.log" "$b/make.log" >&2 2>/dev/null; exit 1; }
  fi
  # One thread, no extension loading: the store is used from the game's one thread.
  emcc -Oz -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -DSQLITE_OMIT_DEPRECATED -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/"
  done_ sqlite
fi

log "ready in $prefix"
