# Platform code lives in files named for their side of a concept: one ending
# in _posix, _iconv or _fontconfig is the Linux side, one ending in _windows
# the Windows side. Every target picks its files through this one helper.

# o2t_platform_sources(VAR): keeps in the list VAR only the files of the
# system this build is for.
function(o2t_platform_sources var)
  set(files ${${var}})
  if(WIN32)
    list(FILTER files EXCLUDE REGEX "_(posix|iconv|fontconfig)\\.cpp$")
  else()
    list(FILTER files EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  set(${var} ${files} PARENT_SCOPE)
endfunction()
