# The web build (emcmake, Emscripten): the same library targets the desktop build finds through
# pkg-config, here made from what scripts/web-deps built into build/web-deps and from headers of
# Debian's packages. No Emscripten port is used, since ports download from the internet.
set(CELLBREAK_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/install" CACHE PATH "Where scripts/web-deps installed the web libraries")
if(NOT EXISTS "${CELLBREAK_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${CELLBREAK_WEB_DEPS}; run scripts/web-deps first")
endif()

# Emscripten's linker takes whole archives as GNU ld does; CMake does not know it for this platform.
foreach(lang C CXX)
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endforeach()

# Header-only packages: only their own folders, never all of /usr/include (the host's C library).
set(web_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${web_headers}")
file(CREATE_LINK /usr/include/nlohmann "${web_headers}/nlohmann" SYMBOLIC)
file(CREATE_LINK /usr/include/stb "${web_headers}/stb" SYMBOLIC)

function(cellbreak_web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;LIBS;OPTIONS")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${arg_INCLUDES})
  target_link_libraries(${name} INTERFACE ${arg_LIBS})
  target_link_options(${name} INTERFACE ${arg_OPTIONS})
endfunction()

set(lib "${CELLBREAK_WEB_DEPS}/lib")
cellbreak_web_library(PkgConfig::SDL2 INCLUDES "${CELLBREAK_WEB_DEPS}/include/SDL2" LIBS "${lib}/libSDL2.a")
cellbreak_web_library(PkgConfig::BULLET INCLUDES "${CELLBREAK_WEB_DEPS}/include/bullet"
  LIBS "${lib}/libBulletDynamics.a" "${lib}/libBulletCollision.a" "${lib}/libLinearMath.a")
cellbreak_web_library(ZLIB::ZLIB INCLUDES "${CELLBREAK_WEB_DEPS}/include" LIBS "${lib}/libz.a")
cellbreak_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_headers}")
# libstb is a native library; the implementations are compiled here instead, once.
add_library(cellbreak_web_stb STATIC "${CMAKE_SOURCE_DIR}/engine/platform/web/StbImplementations.c")
target_include_directories(cellbreak_web_stb SYSTEM PUBLIC "${web_headers}" "${web_headers}/stb")
cellbreak_web_library(PkgConfig::STB LIBS cellbreak_web_stb)
# OpenAL over Web Audio and GL ES 3 (WebGL 2) come with Emscripten; <epoxy/gl.h> maps to GLES 3.
cellbreak_web_library(PkgConfig::OPENAL LIBS openal)
cellbreak_web_library(PkgConfig::EPOXY INCLUDES "${CMAKE_SOURCE_DIR}/cmake/web/include" OPTIONS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
# Web requests go through Emscripten's fetch API (engine/net/web).
cellbreak_web_library(PkgConfig::CURL OPTIONS -sFETCH=1)
# The browser build has no threads.
cellbreak_web_library(Threads::Threads)

# Errors the engine throws and catches (asset errors, a broken script) need real exceptions;
# WebAssembly's own are much cheaper than Emscripten's JavaScript emulation.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web/include/libcxx-compat.h>")
# The experimental coroutine header is the one this compiler has (engine/routine/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
