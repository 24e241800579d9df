# Both programs print their name and version and exit 0, the desktop program
# without a display (as while a package is built, or over ssh).
# Called as: cmake -DPROGRAMS="o2t-path;OmbrixToTavrin-path" -DVERSION=0.31 -P Version.cmake
foreach(program IN LISTS PROGRAMS)
  get_filename_component(name ${program} NAME_WE)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
      ${program} --version
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${name} --version exited with ${status}\n${out}\n${err}")
  endif()
  if(NOT out STREQUAL "${name} (Ombrix To Tavrin Converter) ${VERSION}\n")
    message(FATAL_ERROR "${name} --version says: ${out}")
  endif()
endforeach()
