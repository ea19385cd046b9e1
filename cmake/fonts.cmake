# The built-in fonts: the video ROM's 8x8, 8x14 and 8x16 glyph tables and the
# font files "ega!font.fnt" and "vga!font.fnt", all made at build time from the
# code page 866 console fonts of Debian's console-cyrillic package.
set(PW_CONSOLE_FONT_DIR /usr/share/console-cyrillic CACHE PATH "Directory of the 866_8x*.psf console fonts")
set(PW_CONSOLE_FONTS
  ${PW_CONSOLE_FONT_DIR}/866_8x8.psf
  ${PW_CONSOLE_FONT_DIR}/866_8x14.psf
  ${PW_CONSOLE_FONT_DIR}/866_8x16.psf)
foreach(font ${PW_CONSOLE_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "The console font ${font} is missing: install the Debian package "
                        "console-cyrillic (apt-get install console-cyrillic), or set PW_CONSOLE_FONT_DIR.")
  endif()
endforeach()

add_executable(pw_fontgen ${CMAKE_SOURCE_DIR}/tools/fontgen.cpp)

set(PW_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/rom_fonts.cpp)
set(PW_FONT_FILES ${PW_DATA_DIR}/ega!font.fnt ${PW_DATA_DIR}/vga!font.fnt)
add_custom_command(
  OUTPUT ${PW_FONT_SOURCE} ${PW_FONT_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated ${PW_DATA_DIR}
  COMMAND pw_fontgen ${PW_CONSOLE_FONTS} ${PW_FONT_SOURCE} ${PW_DATA_DIR}
  DEPENDS pw_fontgen ${PW_CONSOLE_FONTS}
  COMMENT "Making the ROM fonts and the font files from the console fonts"
  VERBATIM)

add_library(pw_rom_fonts STATIC ${PW_FONT_SOURCE})
add_custom_target(pw_font_files DEPENDS ${PW_FONT_SOURCE} ${PW_FONT_FILES})
add_dependencies(pw_data pw_font_files)
