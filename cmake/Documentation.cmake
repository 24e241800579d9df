# Manual pages and other texts installed compressed, as Debian wants them:
# gzip at its best, without a name or a time stamp in the header, so that
# the same text always gives the same bytes.
find_program(O2T_GZIP gzip REQUIRED)

# o2t_gzip(TARGET INPUT): INPUT.gz beside INPUT, made by the target.
function(o2t_gzip target input)
  add_custom_command(OUTPUT ${input}.gz
    COMMAND ${O2T_GZIP} -9 -n -c ${input} > ${input}.gz
    DEPENDS ${input}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${input}.gz)
endfunction()

# o2t_manual_page(PAGE): PAGE (a file NAME.1 the build writes) installed
# compressed into section 1.
function(o2t_manual_page page)
  get_filename_component(name ${page} NAME)
  o2t_gzip(${name}_manual_page ${page})
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
