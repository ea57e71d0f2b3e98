# CPack: a Debian package of the program, the command-line companion and the desktop files.
set(CPACK_PACKAGE_NAME ohmpair)
set(CPACK_PACKAGE_VENDOR "The Ohmpair authors")
set(CPACK_PACKAGE_CONTACT "The Ohmpair authors <ohmpair@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Two standard resistors in parallel for any target resistance")
set(CPACK_PACKAGE_VERSION "${OHMPAIR_VERSION_TEXT}")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://ohmpair.github.io/")
# The library dependencies come from the binaries themselves. The xcb platform plugin is a
# package of its own, and the windows are laid out for Liberation Sans and URW Gothic.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation | fonts-liberation2, fonts-urw-base35")
set(CPACK_STRIP_FILES ON)
include(CPack)
