# The checked build: with PW_SANITIZE every object, test and the program are
# built with AddressSanitizer and UndefinedBehaviorSanitizer, and the first
# report ends the process (no recovery), so a fault can never scroll past.
# `make check` configures its own build folder with it.
option(PW_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(PW_SANITIZE)
  set(PW_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${PW_SANITIZE_FLAGS})
  add_link_options(${PW_SANITIZE_FLAGS})
endif()

# The fuzz build (clang only): every object is instrumented for libFuzzer and
# checked by the same sanitizers; the targets of fuzz/ link the fuzzer's own
# main (cmake/fuzz.cmake).
option(PW_FUZZ "Build the libFuzzer targets of fuzz/ (needs clang)" OFF)
if(PW_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PW_FUZZ needs clang: configure with CXX=clang++-14")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
