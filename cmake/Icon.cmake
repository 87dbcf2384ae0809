# The desktop icon, made from the title picture once the data files exist, in the sizes of
# the icon theme's application folders.
set(ZAVRO_ICON_DIR "${CMAKE_BINARY_DIR}/icons")
set(icon_sizes 16 32 48 64 128 256)
set(icon_files "")
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_files "${ZAVRO_ICON_DIR}/hicolor/${size}x${size}/apps/zavro.png")
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND zavro-icon "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}" "${ZAVRO_ICON_DIR}" ${icon_sizes}
  DEPENDS zavro-icon zavro-data "${CMAKE_BINARY_DIR}/generated/data.stamp"
  COMMENT "Making the desktop icon from the title picture"
  VERBATIM)
add_custom_target(zavro-icons ALL DEPENDS ${icon_files})
