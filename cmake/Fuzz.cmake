# libFuzzer targets for every reader of outside input (tests/fuzz). Clang only: the whole tree is
# built with coverage instrumentation and the address and undefined-behaviour sanitizers, and only
# the fuzz targets link libFuzzer's main.
option(CELLBREAK_FUZZ "Build the libFuzzer targets under tests/fuzz (needs clang)" OFF)

if(CELLBREAK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "CELLBREAK_FUZZ needs clang (libFuzzer); configure with the fuzz preset")
  endif()
  # Without the function-type check: clang 14 cannot emit it beside coverage instrumentation in
  # coroutines ("Cannot represent a difference across sections").
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
