# Where the program finds its content, and what `cmake --install` puts under the prefix:
# bin/hexpress, share/hexpress/content, a desktop entry and the icon. The build folder gets
# a "content" link to the checkout's, so build/hexpress runs from any working directory the
# same way the installed program does (engine/data/ContentLocation.h).
include(GNUInstallDirs)

if(NOT EMSCRIPTEN AND NOT CMAKE_BINARY_DIR STREQUAL PROJECT_SOURCE_DIR)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content ${CMAKE_BINARY_DIR}/content SYMBOLIC)
endif()

if(NOT EMSCRIPTEN)
  install(TARGETS hexpress RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/hexpress/content
    PATTERN "README.md" EXCLUDE)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/hexpress.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/hexpress.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
