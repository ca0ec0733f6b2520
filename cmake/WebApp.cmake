# Browser build: turns the hexpress program into a page. Adds the browser driver to the app
# module (engine/app/web: the frame loop on the animation callback, IndexedDB storage, the
# JS-visible hooks) and links hexpress as hexpress.html + .js + .wasm + .data, with the
# content folder packed into the .data file. Included from the root CMakeLists after the
# game's targets exist, only when EMSCRIPTEN is set.

set(_hx_web "${PROJECT_SOURCE_DIR}/engine/app/web")
target_sources(hx_app PRIVATE "${_hx_web}/WebLoop.cpp" "${_hx_web}/WebHooks.cpp")

# Library functions the self-built SDL2 calls from its own JS (audio) without declaring
# them; a file, because shell quoting would eat the '$'.
set(_hx_web_funcs "${CMAKE_BINARY_DIR}/web-library-funcs.json")
file(WRITE "${_hx_web_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\", \"$ENV\"]\n")

set(_hx_web_shell "${PROJECT_SOURCE_DIR}/tools/web/shell.html")
set(_hx_web_pre "${_hx_web}/hexpress.pre.js")
set(_hx_web_lib "${_hx_web}/hexpress.lib.js")
file(GLOB_RECURSE _hx_web_content CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/*")

set_target_properties(hexpress PROPERTIES SUFFIX ".html"
  LINK_DEPENDS "${_hx_web_shell};${_hx_web_pre};${_hx_web_lib};${_hx_web_content}")
target_link_options(hexpress PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # The renderer keeps to core WebGL 2: turning on every extension the browser offers cost
  # tens of milliseconds when the context was made, for nothing.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_hx_web_funcs}"
  # The page's hooks live in a static library: exporting them is also what links them in.
  "-sEXPORTED_FUNCTIONS=[_main,_hexpress_stats_json,_hexpress_store_get_int,_hexpress_store_set_int,_hexpress_store_persistent,_hexpress_open_audio]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString]"
  -lidbfs.js
  "--preload-file=${PROJECT_SOURCE_DIR}/content@/content"
  "--shell-file=${_hx_web_shell}" -sMINIFY_HTML=0
  "--pre-js=${_hx_web_pre}" "--js-library=${_hx_web_lib}")
