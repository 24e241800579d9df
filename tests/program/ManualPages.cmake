# A manual page as man shows it at 80 columns: no warning from man or groff,
# and every option that the program's help, or a subcommand's, names is on
# the page.
# Called as: cmake -DPAGE=NAME.1 -DPROGRAM=path -P ManualPages.cmake
find_program(MAN man)
if(NOT MAN)
  message(FATAL_ERROR "man is missing: install man-db (scripts/install-deps.sh)")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 ${MAN} --warnings -l ${PAGE}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE shown
  ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man ${PAGE} exited with ${status}:\n${warnings}")
endif()
# roff writes a dash in an option as "\-".
file(READ ${PAGE} source)
string(REPLACE "\\-" "-" source "${source}")

function(help_of out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${PROGRAM} ${ARGN} --help
    RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${ARGN} --help exited with ${status}:\n${text}${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

help_of(help)
# The subcommands, as the help lists them below "Subcommands:".
set(commands)
string(FIND "${help}" "Subcommands:" at)
if(NOT at EQUAL -1)
  string(SUBSTRING "${help}" ${at} -1 listed)
  string(REGEX MATCHALL "\n  [a-z]+ " commands "${listed}")
  string(REGEX REPLACE "[\n ]" "" commands "${commands}")
endif()
set(texts "${help}")
foreach(command IN LISTS commands)
  help_of(text ${command})
  string(APPEND texts "${text}")
endforeach()

string(REGEX MATCHALL "--[a-z][a-z-]*" options "${texts}")
list(REMOVE_DUPLICATES options)
list(REMOVE_ITEM options --help-all) # Qt's, for its own options
foreach(option IN LISTS options ITEMS ${commands})
  string(FIND "${source}" "${option}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} lacks ${option}, which the help names")
  endif()
endforeach()
