# cmake -DSOURCE_DIR=... -DOUTPUT=FILE.tar.gz -DTOP=NAME -P SourceArchive.cmake
# Packs the source tree as built into OUTPUT, below the folder TOP: from git,
# the committed files with their uncommitted changes; outside a clone, the
# folder itself without its build folders.
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --is-inside-work-tree
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE not_a_clone OUTPUT_QUIET ERROR_QUIET)
endif()
if(GIT_FOUND AND NOT not_a_clone)
  execute_process(COMMAND ${GIT_EXECUTABLE} stash create
    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE tree OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT tree)
    set(tree HEAD)
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} archive --format=tar.gz --prefix=${TOP}/ -o ${OUTPUT} ${tree}
    WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
else()
  execute_process(COMMAND tar -czf ${OUTPUT} --exclude-vcs --exclude=./build* --exclude=./dist
    --transform=s,^\\.,${TOP}, .
    WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
endif()
