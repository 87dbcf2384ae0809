# What `cmake --install` puts where, and the packages CPack makes of it: the two programs,
# the data files they read, and what a desktop needs to list the show in its menus.
include(cmake/Icon.cmake)

install(TARGETS zavro zavro-record RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

# ZAVRO.001 to ZAVRO.018: the numbers 1001 to 1018 without their leading 1.
set(data_files "")
foreach(number RANGE 1001 1018)
  string(SUBSTRING "${number}" 1 3 extension)
  list(APPEND data_files "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ZAVRO.${extension}")
endforeach()
install(FILES ${data_files} DESTINATION "${CMAKE_INSTALL_DATADIR}/zavro")

install(FILES "${PROJECT_SOURCE_DIR}/packaging/zavro.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(DIRECTORY "${ZAVRO_ICON_DIR}/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/zavro.6" "${PROJECT_SOURCE_DIR}/packaging/zavro-record.6"
  DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

set(CPACK_PACKAGE_VENDOR "ZAVRO developers")
set(CPACK_PACKAGE_CONTACT "ZAVRO developers")
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the programs link against become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)

if(ZAVRO_TESTS)
  add_test(NAME InstallTest
    COMMAND bash "${PROJECT_SOURCE_DIR}/tests/install/InstallTest.sh" "${CMAKE_BINARY_DIR}" "${CMAKE_COMMAND}"
      "${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_DATADIR}" "${CMAKE_INSTALL_MANDIR}")
  set_tests_properties(InstallTest PROPERTIES TIMEOUT 300 LABELS install)
endif()
