# libdeflate, which writes the PNG files, as the imported target
# libdeflate::libdeflate. Found by its header and its library rather than by
# pkg-config, so that a prefix holding just libdeflate.h and a static
# libdeflate.a (the Windows cross build's) serves as well as the system's.
find_path(LIBDEFLATE_INCLUDE_DIR libdeflate.h REQUIRED)
find_library(LIBDEFLATE_LIBRARY NAMES deflate REQUIRED)
mark_as_advanced(LIBDEFLATE_INCLUDE_DIR LIBDEFLATE_LIBRARY)

add_library(libdeflate::libdeflate UNKNOWN IMPORTED)
set_target_properties(libdeflate::libdeflate PROPERTIES
  IMPORTED_LOCATION "${LIBDEFLATE_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${LIBDEFLATE_INCLUDE_DIR}")
# Windows links the static library (cmake/StaticLibraries.cmake).
