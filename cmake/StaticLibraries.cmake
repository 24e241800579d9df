# The Windows build links its dependencies statically (scripts/windows-deps.sh
# builds them): what their headers and find modules must be told for that is
# said here, once, on their imported targets.
if(NOT WIN32)
  return()
endif()

# Without LIBARCHIVE_STATIC libarchive's header declares every function
# dllimport and the link fails; its find module does not say that the static
# library needs zlib after it. (The toolchain file defines LIBARCHIVE_STATIC
# for everything too: it is part of the key the Windows dependencies are
# cached under, so it is left as it is until that key changes anyway.)
set_property(TARGET LibArchive::LibArchive APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS LIBARCHIVE_STATIC)
set_property(TARGET LibArchive::LibArchive APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)

# libdeflate 1.14's header declares its functions dllimport only when
# LIBDEFLATE_DLL is defined; later versions do so unless LIBDEFLATE_STATIC is
# defined, so it is defined for either.
set_property(TARGET libdeflate::libdeflate APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS LIBDEFLATE_STATIC)
