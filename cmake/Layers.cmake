# Each library exports exactly the folders of headers its users may include, and no more:
# its include root holds a link to its own folder alone, so an include of a layer that a
# target does not link against fails to build instead of slipping through.
function(zavro_export_headers target scope)
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  foreach(folder IN LISTS ARGN)
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} "${root}")
endfunction()
