# The zip a Windows user unpacks, made by CPack's ZIP generator from the
# install rules of the component "windows": one top folder
# ombrix-to-tavrin-VERSION-windows-x64/ holding the programs (stripped), their
# side files, the read-me, the project's licence and the licences of
# everything linked in (from the dependency prefix). With the desktop program
# come Qt's licence, how to relink it with another Qt, and the source that
# relinking needs, so no promise of it is left open. `cpack` in the Windows
# build folder writes it; scripts/build-windows.sh does and puts it in dist/.
# The install rules of the Linux desktop (desktop entry, icons) belong to no
# such component and stay out.

set(O2T_WINDOWS_ZIP_DIR ${CMAKE_BINARY_DIR}/windows-zip)

# o2t_install_windows_text(SOURCE DESTINATION): a text as Windows's own
# editor wants it, CRLF, the program's name and version filled in.
function(o2t_install_windows_text source destination)
  configure_file(${source} ${O2T_WINDOWS_ZIP_DIR}/${destination} @ONLY NEWLINE_STYLE WIN32)
  get_filename_component(folder ${destination} DIRECTORY)
  if(NOT folder)
    set(folder .)
  endif()
  install(FILES ${O2T_WINDOWS_ZIP_DIR}/${destination} DESTINATION ${folder} COMPONENT windows)
endfunction()

o2t_install_windows_text(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt README.txt)
o2t_install_windows_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
install(DIRECTORY ${O2T_WINDOWS_DEPS}/share/licenses/ DESTINATION licenses COMPONENT windows)

if(TARGET OmbrixToTavrin)
  foreach(f QT-LGPL-NOTICE.txt LGPL-3.0.txt GPL-3.0.txt QT-THIRD-PARTY.txt)
    o2t_install_windows_text(${PROJECT_SOURCE_DIR}/packaging/windows/${f} licenses/qt/${f})
  endforeach()
  # The tree as built, packed when the zip is made.
  install(CODE "
    execute_process(COMMAND \"${CMAKE_COMMAND}\" -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
      \"-DOUTPUT=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/source/ombrix-to-tavrin-${PROJECT_VERSION}-source.tar.gz\"
      -DTOP=ombrix-to-tavrin-${PROJECT_VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/SourceArchive.cmake
      COMMAND_ERROR_IS_FATAL ANY)" COMPONENT windows)
endif()

set(CPACK_PACKAGE_NAME ombrix-to-tavrin)
set(CPACK_PACKAGE_VENDOR "${O2T_PROGRAM_NAME} project")
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ombrix-to-tavrin-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};windows;/")
include(CPack)
