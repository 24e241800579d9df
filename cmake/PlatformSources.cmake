# Platform code lives in files named for their side of a concept: one ending
# in _posix, _iconv or _fontconfig is the Linux side, one ending in _windows
# the Windows side. The WebAssembly build takes the _posix files, and those
# ending in _web and _bundled in place of _iconv and _fontconfig. Every
# target picks its files through this one helper.

# o2t_platform_sources(VAR): keeps in the list VAR only the files of the
# system this build is for.
function(o2t_platform_sources var)
  set(files ${${var}})
  if(WIN32)
    list(FILTER files EXCLUDE REGEX "_(posix|iconv|fontconfig|web|bundled)\\.cpp$")
  elseif(EMSCRIPTEN)
    list(FILTER files EXCLUDE REGEX "_(windows|iconv|fontconfig)\\.cpp$")
  else()
    list(FILTER files EXCLUDE REGEX "_(windows|web|bundled)\\.cpp$")
  endif()
  set(${var} ${files} PARENT_SCOPE)
endfunction()
