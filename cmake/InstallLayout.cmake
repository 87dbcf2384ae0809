# Where an installed program finds its data files and its modules: the paths from the installed
# program folder to the installed data folder and module folder. It is relative, so the installed tree works wherever it is
# put, and a package made for one prefix works unpacked under another.
include(GNUInstallDirs)
file(RELATIVE_PATH ZAVRO_INSTALL_DATA_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/zavro")
file(RELATIVE_PATH ZAVRO_INSTALL_MODULES_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}/zavro")
