# Runs the o2t program itself on the example skin, as a user would: the
# in-process tests cannot see what happens when the process ends (the leak
# checker of the sanitizer build runs then), nor its exit status.
# Called as: cmake -DO2T=... -DSKIN=... -DOUT_DIR=... -P RunConvert.cmake
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(
  COMMAND ${O2T} convert ${SKIN} -o ${OUT_DIR}/Aozora.ssf
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "o2t convert exited with ${status}\n${out}\n${err}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "o2t convert wrote to standard error:\n${err}")
endif()
if(NOT EXISTS ${OUT_DIR}/Aozora.ssf OR NOT EXISTS ${OUT_DIR}/Aozora-img/main.png)
  message(FATAL_ERROR "o2t convert did not write the skin:\n${out}")
endif()
file(REMOVE_RECURSE ${OUT_DIR})
