# Browser build (emcmake cmake): points the project's find_package and pkg-config look-ups
# at the wasm libraries tools/web/build-deps.sh made, and sets the compile options every
# target shares. Included from the root CMakeLists only when EMSCRIPTEN is set, before any
# find_package, so native builds never see it.

set(HX_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "Wasm libraries made by tools/web/build-deps.sh")
if(NOT EXISTS "${HX_WEB_DEPS}/.done-sdl2")
  message(FATAL_ERROR "No wasm libraries in ${HX_WEB_DEPS}: run tools/web/build-deps.sh first")
endif()

# The emscripten toolchain searches its sysroot only; add the deps prefix as a second root.
list(APPEND CMAKE_FIND_ROOT_PATH "${HX_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${HX_WEB_DEPS}")

# pkg-config sees only wasm packages: the deps' .pc files and a GL one for the epoxy name
# (WebGL2 is OpenGL ES 3.0; tools/web/include/epoxy/gl.h maps the include onto GLES3).
set(_hx_web_pc "${CMAKE_BINARY_DIR}/web-pkgconfig")
file(WRITE "${_hx_web_pc}/epoxy.pc"
  "Name: epoxy\nDescription: OpenGL ES 3.0 through emscripten's WebGL2\nVersion: 1.5.10\n"
  "Cflags: -I${PROJECT_SOURCE_DIR}/tools/web/include\nLibs:\n")
set(ENV{PKG_CONFIG_LIBDIR} "${HX_WEB_DEPS}/lib/pkgconfig:${_hx_web_pc}")
set(ENV{PKG_CONFIG_PATH} "")
# Emscripten's pkg-config wrapper is not always there; the host one reads only those paths.
find_program(PKG_CONFIG_EXECUTABLE NAMES pkg-config NO_CMAKE_FIND_ROOT_PATH)

# Standard headers the browser toolchain's libc++ 13 lacks (<coroutine>), and the GL one.
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/tools/web/include")

# CLI11 and nlohmann-json report errors by throwing. WebAssembly's own exceptions (Debian's
# emscripten ships its libc++ built for them too): the JS-based kind sends every call that
# may unwind through a JS trampoline, which made building the scene several times slower.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
