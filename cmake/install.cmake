# pixwright-convert, and the installation (make install / make uninstall):
# both programs, the data files the editor reads at run time, a desktop
# entry, application icons and the manual pages.
#
# The installed editor finds its data files from where it is
# (<prefix>/bin/../share/pixwright), so it runs from any folder and any
# prefix; the build tree's copy keeps using <build>/data.

target_compile_definitions(pixwright PRIVATE PW_VERSION="${PROJECT_VERSION}")
# The soak's guarded program is the same program (checked build only).
if(TARGET pixwright_guarded)
  target_compile_definitions(pixwright_guarded PRIVATE PW_VERSION="${PROJECT_VERSION}")
endif()

# The converter's formats and the editor's document bytes (app/icofile),
# one library that the converter, its tests and its fuzz target share.
add_library(pw_convert_formats STATIC ${CMAKE_SOURCE_DIR}/convert/formats.cpp ${CMAKE_SOURCE_DIR}/app/icofile.cpp)
target_link_libraries(pw_convert_formats PUBLIC PNG::PNG)
add_executable(pixwright-convert ${CMAKE_SOURCE_DIR}/convert/main.cpp)
target_link_libraries(pixwright-convert PRIVATE pw_convert_formats)
target_compile_definitions(pixwright-convert PRIVATE PW_VERSION="${PROJECT_VERSION}")
if(TARGET test_convert)
  # The tests run the converter as the scenario tests run the editor.
  target_sources(test_convert PRIVATE ${CMAKE_SOURCE_DIR}/tests/scenario/program_run.cpp)
  target_link_libraries(test_convert PRIVATE pw_convert_formats)
  add_dependencies(test_convert pixwright-convert)
endif()

# Application icons: one sample, enlarged 1 to 4 times by the converter.
set(PW_ICON_SAMPLE ${CMAKE_SOURCE_DIR}/samples/smile.ico)
set(PW_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(PW_ICON_FILES)
foreach(scale 1 2 3 4)
  math(EXPR size "16 * ${scale}")
  set(out ${PW_ICON_DIR}/${size}x${size}/pixwright.png)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PW_ICON_DIR}/${size}x${size}
    COMMAND pixwright-convert --force --scale ${scale} ${PW_ICON_SAMPLE} ${out}
    DEPENDS pixwright-convert ${PW_ICON_SAMPLE}
    COMMENT "Making the ${size} x ${size} application icon"
    VERBATIM)
  list(APPEND PW_ICON_FILES ${out})
  install(FILES ${out} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(pw_icons ALL DEPENDS ${PW_ICON_FILES})

install(TARGETS pixwright pixwright-convert RUNTIME DESTINATION bin)
# The data directory as the build makes it (fonts, icons, pointer shapes).
install(DIRECTORY ${PW_DATA_DIR}/ DESTINATION share/pixwright)
install(FILES ${CMAKE_SOURCE_DIR}/resources/pixwright.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/man/pixwright.1 ${CMAKE_SOURCE_DIR}/man/pixwright-convert.1
        DESTINATION share/man/man1)

# make uninstall: removes the files the last install wrote (its manifest),
# then the program's own data folder when it is left empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
  VERBATIM)

if(PW_TESTS)
  add_test(NAME install_tree
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/run.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(install_tree PROPERTIES TIMEOUT 120)
endif()
