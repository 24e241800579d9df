# Cross-compiles to WebAssembly with Debian's emscripten, for the web page and
# for o2t.js under node. Pass it by absolute path:
#
#   cmake -S . -B build-web -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/emscripten-wasm.cmake \
#     -DO2T_WEB_DEPS=<prefix printed by scripts/web-deps.sh>
#
# O2T_WEB_DEPS (cache or environment variable) names the prefix that holds the
# WebAssembly builds of zlib, libpng, libdeflate, FreeType, libarchive and the
# CLI11 headers; scripts/build-web.sh does all of this. scripts/web-deps.sh
# builds those libraries with this same file, without a prefix yet.

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES O2T_WEB_DEPS)

if(NOT O2T_WEB_DEPS AND DEFINED ENV{O2T_WEB_DEPS})
  set(O2T_WEB_DEPS "$ENV{O2T_WEB_DEPS}")
endif()
if(O2T_WEB_DEPS)
  set(O2T_WEB_DEPS "${O2T_WEB_DEPS}" CACHE PATH "Prefix of the WebAssembly dependencies")
  # Libraries and headers from the prefix (and emscripten's own sysroot),
  # never from the build machine.
  list(PREPEND CMAKE_FIND_ROOT_PATH "${O2T_WEB_DEPS}")
  set(ENV{PKG_CONFIG_LIBDIR} "${O2T_WEB_DEPS}/lib/pkgconfig:${O2T_WEB_DEPS}/share/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  if(EXISTS "${O2T_WEB_DEPS}/lib/libz.a")
    set(ZLIB_LIBRARY "${O2T_WEB_DEPS}/lib/libz.a" CACHE FILEPATH "")
    set(ZLIB_INCLUDE_DIR "${O2T_WEB_DEPS}/include" CACHE PATH "")
  endif()
endif()

# emscripten turns catching off unless both the compiler and the linker are
# told: the core reports every error by an exception. No threads: the build
# runs its parallel steps one after the other (O2T_NO_THREADS).
set(CMAKE_C_FLAGS_INIT "")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# The linker runs emscripten's JavaScript tools under Debian's node, whose
# modules (acorn) lie outside node's own search path.
set(ENV{NODE_PATH} "/usr/share/nodejs")
# Under node 20 the glue would fetch() its .wasm, which node cannot do for a
# file path: the emulator (test discovery, ctest) reads it from disk.
find_program(O2T_NODE NAMES nodejs node)
if(O2T_NODE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${O2T_NODE} --no-experimental-fetch CACHE STRING "" FORCE)
endif()
