# A Debian package of both programs, their side files, desktop entry, icons,
# AppStream file, manual pages, bash completion, copyright and changelog:
# everything `cmake --install` puts below the prefix, under /usr, with the
# programs stripped. `cpack -G DEB` in a build folder writes
# ombrix-to-tavrin_VERSION_ARCH.deb; scripts/test-deb.sh makes one from the
# build ./test.sh made, checks it with lintian, installs, tries and removes it.
set(CPACK_PACKAGE_NAME ombrix-to-tavrin)

# The licence as Debian's machine-readable copyright file, and the release's
# entry in a Debian changelog: both below share/doc/ombrix-to-tavrin, where
# `cmake --install` puts them too.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
# The licence's body, from "Permission" on, one space in, a blank line as " .".
string(FIND "${license}" "Permission" body_start)
string(SUBSTRING "${license}" ${body_start} -1 license_body)
string(STRIP "${license_body}" license_body)
string(REGEX REPLACE "\n\n" "\n.\n" license_body "${license_body}")
string(REGEX REPLACE "\n" "\n " license_body " ${license_body}")
set(O2T_LICENSE_BODY "${license_body}")
set(O2T_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/ombrix-to-tavrin)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${CMAKE_BINARY_DIR}/doc/copyright @ONLY)
execute_process(COMMAND date -u -R -d "${O2T_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE O2T_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
o2t_gzip(o2t_changelog ${CMAKE_BINARY_DIR}/doc/changelog)
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${O2T_DOC_DIR})

set(CPACK_PACKAGE_VENDOR "${O2T_PROGRAM_NAME} project")
set(CPACK_PACKAGE_CONTACT "${O2T_PROGRAM_NAME} project <ombrix-to-tavrin@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://example.org/ombrix-to-tavrin)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert Ombrix player skins into Tavrin skins, with a preview")
set(CPACK_PACKAGE_DESCRIPTION "\
A desktop program (OmbrixToTavrin) and a command line (o2t) that convert a
skin of the Ombrix music player (an INI file with BMP and PNG images,
Shift-JIS text) into a skin of the Tavrin player (.ssf and an image folder),
show beforehand the three pictures the conversion writes, and convert whole
folders and archives of skins at once.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the programs link, as dpkg-shlibdeps finds them; Qt's
# platform plugin is loaded at run time, so no library names it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The Japanese faces the window and the captions are drawn with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk, qt6-translations-l10n")

# Run as root, the programs keep their "tmp" in their own folder, which is
# writable then; removing the package removes it with them.
configure_file(${CMAKE_CURRENT_LIST_DIR}/deb/postrm.in ${CMAKE_BINARY_DIR}/deb/postrm @ONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/deb/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
