# What `cmake --install <build folder> [--prefix <prefix>]` puts in place:
#   <prefix>/lib/morvena/        the program, its sound module and every data file the build writes
#                                beside it (kShippedDataFiles in src/corpus/data_paths.h): the program
#                                reads its data from its own folder, so they stay together
#   <prefix>/bin/morvena         a link to the program
#   <prefix>/share/applications/morvena.desktop and the icon it names,
#   <prefix>/share/icons/hicolor/scalable/apps/morvena.svg
#   <prefix>/share/doc/morvena/  where the data come from and their licences
set(MORVENA_PROGRAM_DIR lib/morvena)

# Qt found outside the system's library folders stays found by the installed program.
set_target_properties(morvena PROPERTIES INSTALL_RPATH_USE_LINK_PATH TRUE)
install(TARGETS morvena RUNTIME DESTINATION ${MORVENA_PROGRAM_DIR})
install(TARGETS morvena_sound LIBRARY DESTINATION ${MORVENA_PROGRAM_DIR})

# The data files, named once in the list the program reads them by.
file(READ ${PROJECT_SOURCE_DIR}/src/corpus/data_paths.h morvena_paths_header)
string(REGEX MATCH "kShippedDataFiles = {[^}]*}" morvena_shipped "${morvena_paths_header}")
string(REGEX MATCHALL "\"[^\"]+\"" morvena_shipped "${morvena_shipped}")
string(REPLACE "\"" "" morvena_shipped "${morvena_shipped}")
if(NOT morvena_shipped)
  message(FATAL_ERROR "src/corpus/data_paths.h: kShippedDataFiles not found; the install would miss the data")
endif()
list(TRANSFORM morvena_shipped PREPEND ${CMAKE_BINARY_DIR}/bin/)
install(FILES ${morvena_shipped} DESTINATION ${MORVENA_PROGRAM_DIR})

install(FILES ${PROJECT_SOURCE_DIR}/data/README.md ${PROJECT_SOURCE_DIR}/data/LICENSE-vidyut.md
        DESTINATION share/doc/morvena)
install(FILES ${PROJECT_SOURCE_DIR}/src/resources/desktop/morvena.svg DESTINATION share/icons/hicolor/scalable/apps)

# The link in bin and the desktop entry name the folders of the prefix given at install time.
set(MORVENA_DESKTOP_IN ${PROJECT_SOURCE_DIR}/src/resources/desktop/morvena.desktop.in)
install(CODE "
  set(MORVENA_EXEC \"\${CMAKE_INSTALL_PREFIX}/bin/morvena\")
  set(MORVENA_ICON \"\${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/scalable/apps/morvena.svg\")
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(REMOVE \"\${bin}/morvena\")
  file(CREATE_LINK ../${MORVENA_PROGRAM_DIR}/morvena \"\${bin}/morvena\" SYMBOLIC)
  message(STATUS \"Installing: \${bin}/morvena\")
  set(desktop \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/morvena.desktop\")
  configure_file(\"${MORVENA_DESKTOP_IN}\" \"\${desktop}\" @ONLY)
  message(STATUS \"Installing: \${desktop}\")
")
