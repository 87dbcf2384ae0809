# Where an installed program finds its data files: the path from the installed program folder
# to the installed data folder. It is relative, so the installed tree works wherever it is
# put, and a package made for one prefix works unpacked under another.
include(GNUInstallDirs)
file(RELATIVE_PATH ZAVRO_INSTALL_DATA_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/zavro")
