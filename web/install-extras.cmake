# Run at install (web/CMakeLists.txt) with facts, font_dir and top set:
# copies the bundled fonts facts.js names and writes licenses/index.html.

file(READ "${facts}" text)
string(REGEX REPLACE "^.*const o2tFacts = " "" json "${text}")
string(REGEX REPLACE ";[ \n]*$" "" json "${json}")
string(JSON count LENGTH "${json}" fonts)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON font GET "${json}" fonts ${i})
  message(STATUS "Installing: ${top}/fonts/${font}")
  file(COPY "${font_dir}/${font}" DESTINATION "${top}/fonts")
endforeach()

file(GLOB_RECURSE licences RELATIVE "${top}/licenses" "${top}/licenses/*")
list(REMOVE_ITEM licences index.html)
list(SORT licences)
set(page "<!DOCTYPE html><meta charset=\"utf-8\"><title>Licences</title><ul>\n")
foreach(f IN LISTS licences)
  string(APPEND page "<li><a href=\"${f}\">${f}</a></li>\n")
endforeach()
string(APPEND page "</ul>\n")
file(WRITE "${top}/licenses/index.html" "${page}")
