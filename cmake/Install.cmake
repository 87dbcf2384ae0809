# What `cmake --install` puts where, and the packages CPack makes of it: the two programs,
# the data files they read, and what a desktop and a software centre need to list the show.
include(cmake/Icon.cmake)

# The name the desktop entry and the software-centre metadata share.
set(ZAVRO_APP_ID org.zavro.zavro)

install(TARGETS zavro zavro-record RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(TARGETS zavro_video_recording LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}/zavro")

# ZAVRO.001 to ZAVRO.018 (the numbers 1001 to 1018 without their leading 1), and the
# information file the closing text sends the viewer to.
set(data_files "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ZAVRO.NFO")
foreach(number RANGE 1001 1018)
  string(SUBSTRING "${number}" 1 3 extension)
  list(APPEND data_files "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ZAVRO.${extension}")
endforeach()
install(FILES ${data_files} DESTINATION "${CMAKE_INSTALL_DATADIR}/zavro")

install(FILES "${PROJECT_SOURCE_DIR}/packaging/${ZAVRO_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/${ZAVRO_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${ZAVRO_ICON_DIR}/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/zavro.6" "${PROJECT_SOURCE_DIR}/packaging/zavro-record.6"
  DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/NEWS.md" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_PACKAGE_VENDOR "ZAVRO developers")
set(ZAVRO_PACKAGE_MAINTAINER "ZAVRO developers <zavro@example.org>" CACHE STRING
  "Who the packages name as their maintainer, as \"Name <address>\"")
set(CPACK_PACKAGE_CONTACT "${ZAVRO_PACKAGE_MAINTAINER}")
# The package's long description, in lines a package manager shows as they are.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "ZAVRO plays, frame for frame at 70 retraces a second, a joke warning"
  "screen, a title screen on which you choose a sound device, eleven picture"
  "scenes whose effects are made almost entirely by reprogramming the"
  "256-colour palette, a fake crash and a closing text, with an original"
  "tracker module playing throughout."
  ""
  "It runs in a window with real music, and headless with zavro-record,"
  "deterministically, for screenshots, music capture and tests.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link against become the package's dependencies, as
# dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)

if(ZAVRO_TESTS)
  add_test(NAME InstallTest
    COMMAND bash "${PROJECT_SOURCE_DIR}/tests/install/InstallTest.sh" "${CMAKE_BINARY_DIR}" "${CMAKE_COMMAND}"
      "${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_DATADIR}" "${CMAKE_INSTALL_MANDIR}" "${ZAVRO_APP_ID}"
      "${ZAVRO_INSTALL_MODULES_FROM_BIN}")
  set_tests_properties(InstallTest PROPERTIES TIMEOUT 300 LABELS install)
  add_test(NAME DebPackageTest
    COMMAND bash "${PROJECT_SOURCE_DIR}/tests/install/DebPackageTest.sh" "${CMAKE_BINARY_DIR}" "${CMAKE_CPACK_COMMAND}"
      "${PROJECT_VERSION}" "${ZAVRO_APP_ID}")
  set_tests_properties(DebPackageTest PROPERTIES TIMEOUT 300 LABELS install)
endif()
