# The program finds "CommandID.dat", "Convert.dat" and "NotShowCaptions.dat"
# in the folder of its executable, so every executable gets its own copy,
# refreshed whenever a file in data/ changes.
set(O2T_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(O2T_SIDE_FILES CommandID.dat Convert.dat NotShowCaptions.dat)

function(o2t_copy_side_files target)
  set(outputs)
  foreach(f IN LISTS O2T_SIDE_FILES)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${O2T_DATA_DIR}/${f} ${CMAKE_CURRENT_BINARY_DIR}/${f}
      DEPENDS ${O2T_DATA_DIR}/${f}
      VERBATIM)
    list(APPEND outputs ${CMAKE_CURRENT_BINARY_DIR}/${f})
  endforeach()
  add_custom_target(${target}_side_files ALL DEPENDS ${outputs})
  add_dependencies(${target} ${target}_side_files)
endfunction()
