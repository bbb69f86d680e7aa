# Tests of the install: run from ctest like the others, each as a small CMake script.

# Installs into a fresh prefix and plays the installed game from another folder, so that it can
# only find the data installed with it.
add_test(NAME install_into_a_prefix_and_run
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/install_test
          -DBINDIR=${ZARVIO_INSTALL_BINDIR} -DDATADIR=${ZARVIO_INSTALL_DATADIR} -DAPP_ID=${ZARVIO_APP_ID}
          "-DICON_SIZES=${ZARVIO_ICON_SIZES}" -DMANDIR=${CMAKE_INSTALL_MANDIR} -DSHAREDIR=${CMAKE_INSTALL_DATADIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/install_and_run.cmake)
set_tests_properties(install_into_a_prefix_and_run PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_RENDER_DRIVER=software;SDL_AUDIODRIVER=dummy")

# The manual page: groff finds nothing to warn of, and it names every option the game takes.
add_test(NAME manual_page_lists_every_option
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:zarvio> -DPAGE=${PROJECT_BINARY_DIR}/packaging/zarvio.6
          -P ${CMAKE_CURRENT_LIST_DIR}/manual_page.cmake)

# The validators software centres and desktops use, where they are installed (tools/setup.sh
# installs both).
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  add_test(NAME desktop_entry_is_valid
    COMMAND ${DESKTOP_FILE_VALIDATE} ${PROJECT_BINARY_DIR}/packaging/${ZARVIO_APP_ID}.desktop)
  # desktop-file-validate reports hints and warnings on standard output and still exits 0.
  set_tests_properties(desktop_entry_is_valid PROPERTIES FAIL_REGULAR_EXPRESSION "error|warning|hint")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  add_test(NAME metainfo_is_valid
    COMMAND ${APPSTREAMCLI} validate --no-net --explain ${PROJECT_BINARY_DIR}/packaging/${ZARVIO_APP_ID}.metainfo.xml)
endif()

# A distribution builds the game alone: with BUILD_TESTING off, the build must not so much as
# look for GoogleTest or Google Benchmark.
add_test(NAME configures_without_the_test_libraries
  COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${CMAKE_CURRENT_BINARY_DIR}/without_tests
          -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
