# The program finds "CommandID.dat", "Convert.dat" and "NotShowCaptions.dat"
# in the folder of its executable, so every executable gets its own copy.
set(O2T_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(O2T_SIDE_FILES CommandID.dat Convert.dat NotShowCaptions.dat)

function(o2t_copy_side_files target)
  foreach(f IN LISTS O2T_SIDE_FILES)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${O2T_DATA_DIR}/${f} $<TARGET_FILE_DIR:${target}>/${f}
      VERBATIM)
  endforeach()
endfunction()
