# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix thread
# model) and runs the results under wine. Pass it by absolute path:
#
#   cmake -S . -B build-windows -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/mingw-w64-x86_64.cmake \
#     -DO2T_WINDOWS_DEPS=<prefix printed by scripts/windows-deps.sh>
#
# O2T_WINDOWS_DEPS (cache or environment variable) names the prefix that holds
# the static Windows builds of zlib, libpng, FreeType, libarchive, GoogleTest
# and the CLI11 headers; scripts/build-windows.sh does all of this.
# O2T_WINEPREFIX (or WINEPREFIX) names the wine prefix that runs the programs
# during the build (test discovery) and under ctest.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_o2t_target x86_64-w64-mingw32)
# The -posix compilers give std::thread and std::mutex (through winpthreads);
# the -win32 ones of this GCC lack them.
set(CMAKE_C_COMPILER ${_o2t_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_o2t_target}-g++-posix)
set(CMAKE_RC_COMPILER ${_o2t_target}-windres)

# Try-compile projects get none of the parent's cache: hand these on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES O2T_WINDOWS_DEPS O2T_WINEPREFIX)

if(NOT O2T_WINDOWS_DEPS AND DEFINED ENV{O2T_WINDOWS_DEPS})
  set(O2T_WINDOWS_DEPS "$ENV{O2T_WINDOWS_DEPS}")
endif()
if(NOT O2T_WINDOWS_DEPS OR NOT IS_DIRECTORY "${O2T_WINDOWS_DEPS}")
  message(FATAL_ERROR "O2T_WINDOWS_DEPS must name the Windows dependency prefix "
    "(run scripts/windows-deps.sh), got '${O2T_WINDOWS_DEPS}'")
endif()
set(O2T_WINDOWS_DEPS "${O2T_WINDOWS_DEPS}" CACHE PATH "Prefix of the static Windows dependencies")

# Libraries and headers come from the prefix only, never from the build
# machine (nor from Debian's mingw-w64 packages beyond the compiler's own
# runtime); programs such as pkg-config and wine come from the build machine.
set(CMAKE_FIND_ROOT_PATH "${O2T_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config would otherwise answer with the build machine's Linux libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${O2T_WINDOWS_DEPS}/lib/pkgconfig:${O2T_WINDOWS_DEPS}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Only static libraries are in the prefix; FindZLIB would still prefer an
# import library (libz.dll.a) if one turned up, so name the archive.
if(EXISTS "${O2T_WINDOWS_DEPS}/lib/libz.a")
  set(ZLIB_LIBRARY "${O2T_WINDOWS_DEPS}/lib/libz.a" CACHE FILEPATH "")
  set(ZLIB_INCLUDE_DIR "${O2T_WINDOWS_DEPS}/include" CACHE PATH "")
endif()

# One self-contained .exe: libgcc, libstdc++ and winpthreads linked in, so
# nothing has to be copied next to it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# The prefix's libarchive is the static one: without LIBARCHIVE_STATIC its
# header declares every function dllimport and the link fails. (What it needs
# from Windows, advapi32's CryptoAPI, is among CMake's default libraries.)
# The file is read more than once: set, not append.
set(CMAKE_C_FLAGS_INIT "-DLIBARCHIVE_STATIC")
set(CMAKE_CXX_FLAGS_INIT "-DLIBARCHIVE_STATIC")

# Debian installs wine64 outside PATH. Each run gets a private prefix, no
# debug chatter, and no offer to install Mono or Gecko into a new prefix.
find_program(O2T_WINE64 NAMES wine64 PATHS /usr/lib/wine)
if(NOT O2T_WINEPREFIX)
  if(DEFINED ENV{WINEPREFIX})
    set(O2T_WINEPREFIX "$ENV{WINEPREFIX}")
  else()
    # scripts/windows-deps.sh makes one beside the prefix.
    get_filename_component(O2T_WINEPREFIX "${O2T_WINDOWS_DEPS}/../wine" ABSOLUTE)
  endif()
endif()
set(O2T_WINEPREFIX "${O2T_WINEPREFIX}" CACHE PATH "Wine prefix the built programs run in")
if(O2T_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/env WINEPREFIX=${O2T_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    ${O2T_WINE64})
endif()
