# The toolkit's icons and pointer shapes: drawn as text in resources/, made
# into their binary files in the data directory by pw_resgen.
add_executable(pw_resgen ${CMAKE_SOURCE_DIR}/tools/resgen.cpp)

set(PW_RESOURCE_NAMES
  arrleft.icn arrright.icn arrup.icn arrdown.icn
  bool.icn abool.icn choice.icn achoice.icn
  stdarr.crs wait.crs select.crs is.crs)
set(PW_RESOURCE_FILES)
foreach(name ${PW_RESOURCE_NAMES})
  set(src ${CMAKE_SOURCE_DIR}/resources/${name}.txt)
  set(out ${PW_DATA_DIR}/${name})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PW_DATA_DIR}
    COMMAND pw_resgen ${src} ${out}
    DEPENDS pw_resgen ${src}
    COMMENT "Making ${name}"
    VERBATIM)
  list(APPEND PW_RESOURCE_FILES ${out})
endforeach()
add_custom_target(pw_resource_files DEPENDS ${PW_RESOURCE_FILES})
add_dependencies(pw_data pw_resource_files)
