# A Debian package of both programs, their side files, desktop entry, icons
# and AppStream file: everything `cmake --install` puts below the prefix,
# under /usr, with the programs stripped. `cpack -G DEB` in a build folder
# writes ombrix-to-tavrin_VERSION_ARCH.deb; scripts/test-deb.sh builds,
# installs, tries and removes one.
set(CPACK_PACKAGE_NAME ombrix-to-tavrin)
set(CPACK_PACKAGE_VENDOR "Ombrix To Tavrin Converter project")
set(CPACK_PACKAGE_CONTACT "Ombrix To Tavrin Converter project <ombrix-to-tavrin@example.org>")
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
