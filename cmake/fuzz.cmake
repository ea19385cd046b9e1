# The fuzz targets: one libFuzzer program per source of fuzz/ (fuzz/font_file.cpp
# -> fuzz_font_file), each linked with the shared ground of fuzz/support.cpp.
# `make fuzz` builds them in their own folder (build-fuzz) with PW_FUZZ on.
if(PW_FUZZ)
  # The host that answers the boxes is the tests' one host (tests/support).
  add_library(pw_fuzz_support STATIC ${CMAKE_SOURCE_DIR}/fuzz/support.cpp ${CMAKE_SOURCE_DIR}/fuzz/guard.cpp
              ${CMAKE_SOURCE_DIR}/tests/support/test_host.cpp)
  target_compile_definitions(pw_fuzz_support PUBLIC PW_DATA_DIR="${PW_DATA_DIR}")
  target_link_libraries(pw_fuzz_support PUBLIC pw_host_script ${CMAKE_DL_LIBS})

  file(GLOB fuzz_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
  list(REMOVE_ITEM fuzz_srcs ${CMAKE_SOURCE_DIR}/fuzz/support.cpp ${CMAKE_SOURCE_DIR}/fuzz/guard.cpp
       ${CMAKE_SOURCE_DIR}/fuzz/guarded_program.cpp)
  add_custom_target(pw_fuzz)
  foreach(src ${fuzz_srcs})
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_${name} ${src})
    target_link_libraries(fuzz_${name} PRIVATE pw_fuzz_support)
    # -rdynamic: the guard's open calls are seen by the shared libraries too.
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer -rdynamic)
    add_dependencies(fuzz_${name} pw_data)
    add_dependencies(pw_fuzz fuzz_${name})
  endforeach()
  # The converter's readers are the converter's own code (cmake/install.cmake);
  # its program makes the target's seeds from the samples (tools/fuzz.sh).
  target_link_libraries(fuzz_convert_readers PRIVATE pw_convert_formats)
  add_dependencies(pw_fuzz pixwright-convert)
endif()
