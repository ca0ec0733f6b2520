# Runs the built and the installed program from a working directory without content, and
# fails when either cannot load the game or a file of the install is missing.
set(prefix ${WORK_DIR}/prefix)
set(elsewhere ${WORK_DIR}/elsewhere)
file(REMOVE_RECURSE ${prefix} ${elsewhere})
file(MAKE_DIRECTORY ${elsewhere})

function(run_game label program)
  execute_process(COMMAND ${program} --headless --frames 30 --data-dir ${elsewhere}/data-${label}
    WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${label}: exit ${rc}\n${out}${err}")
  endif()
  if(err MATCHES "(^|\n)error ")
    message(FATAL_ERROR "${label}: logged errors\n${err}")
  endif()
endfunction()

run_game(build ${BUILD_DIR}/hexpress)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install: exit ${rc}\n${out}${err}")
endif()
foreach(f bin/hexpress share/hexpress/content/scenes/game.json share/applications/hexpress.desktop
    share/icons/hicolor/scalable/apps/hexpress.svg)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
run_game(installed ${prefix}/bin/hexpress)
