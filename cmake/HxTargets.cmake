# Small helpers so each module's CMakeLists stays a few lines long.

# hx_module(NAME SOURCES... [DEPS ...]): a static library for one engine or game module.
function(hx_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE hx_warnings ${M_PRIVATE_DEPS})
endfunction()

# hx_test(NAME SOURCES... [DEPS ...] [ENV ...]): one GoogleTest executable registered with CTest.
function(hx_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} hx_test_support GTest::gtest GTest::gtest_main hx_warnings)
  target_compile_definitions(${name} PRIVATE HX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;HX_SOURCE_DIR=${PROJECT_SOURCE_DIR};${T_ENV}"
    TIMEOUT 600)
endfunction()

# hx_bench(NAME SOURCES... [DEPS ...]): a benchmark program under build/bench.
function(hx_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${B_DEPS} hx_warnings)
endfunction()
