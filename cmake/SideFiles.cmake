# The program finds its side files in the folder of its executable, so every
# executable gets its own copy, refreshed whenever a file in data/ changes.
# Their names are written here once: the code reads them through
# TSessionPaths's accessors, which base/SideFiles.h (made from these) names.
set(O2T_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(O2T_COMMAND_ID_FILE CommandID.dat)           # element names to command numbers
set(O2T_CONVERT_TABLE_FILE Convert.dat)          # element names to the target's rows
set(O2T_NOT_SHOW_CAPTIONS_FILE NotShowCaptions.dat) # captions left out of the pictures
set(O2T_SIDE_FILES ${O2T_COMMAND_ID_FILE} ${O2T_CONVERT_TABLE_FILE} ${O2T_NOT_SHOW_CAPTIONS_FILE})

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
