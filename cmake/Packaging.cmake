# CPack: a Debian package of the program, the command-line companion and the desktop files.
set(CPACK_PACKAGE_NAME ohmpair)
set(CPACK_PACKAGE_VENDOR "The Ohmpair authors")
set(CPACK_PACKAGE_CONTACT "The Ohmpair authors <ohmpair@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Two standard resistors in parallel for any target resistance")
# The extended description; CPack puts the summary above it and indents it as Debian wants.
set(CPACK_PACKAGE_DESCRIPTION
    "Ohmpair is a small, exact calculator for electronics designers and hobbyists.
Give it a target resistance and it picks two standard resistor values (E12,
E24 or E96, from 1 ohm to 10 megohms) whose parallel combination comes closest
to it, or the partner for a resistor already in the circuit.

It shows the resulting resistance, both resistors, the error of the pair
itself and the worst case with the two resistors at opposite ends of their
tolerance. The package holds the desktop program, ohmpair, and its
command-line companion, ohmpair-cli, which gives the same answers to scripts
as plain rows or JSON.

Ohmpair Finder, ohmpair-finder, is a second window for the best network of
one to four resistors and the best voltage divider, from any E series or a
stock list, updated as you type.")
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
# Debian's directory mode whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

if(OHMPAIR_INSTALL_DOCS)
    # The documents Debian asks of every package, in /usr/share/doc/ohmpair: the licence as a
    # machine-readable copyright file made from LICENSE, and the history as changelog.gz.
    set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
    set(package_dir ${PROJECT_BINARY_DIR}/packaging)

    file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
    if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(Permission is hereby granted.*)$")
        message(FATAL_ERROR "LICENSE is not the MIT licence text with one copyright line")
    endif()
    set(OHMPAIR_COPYRIGHT_HOLDERS "${CMAKE_MATCH_1}")
    # Continuation lines of a copyright field: indented by one space, an empty line as " .".
    string(STRIP "${CMAKE_MATCH_2}" license_text)
    string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
    string(REPLACE "\n" "\n " OHMPAIR_LICENSE_TEXT " ${license_text}")
    configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${package_dir}/copyright @ONLY)

    # The history is written by hand; its newest entry must be the version being built.
    file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog newest_entry LIMIT_COUNT 1)
    string(REPLACE "." "\\." version_pattern "${OHMPAIR_VERSION_TEXT}")
    if(NOT newest_entry MATCHES "^${CPACK_PACKAGE_NAME} \\(${version_pattern}\\) ")
        message(FATAL_ERROR "packaging/changelog begins with '${newest_entry}': add an entry for version "
                            "${OHMPAIR_VERSION_TEXT} at its top")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${package_dir}/changelog COPYONLY)
    add_custom_command(
        OUTPUT ${package_dir}/changelog.gz
        COMMAND ${OHMPAIR_GZIP} -9nkf ${package_dir}/changelog
        DEPENDS ${package_dir}/changelog
        VERBATIM)
    add_custom_target(ohmpair_changelog ALL DEPENDS ${package_dir}/changelog.gz)

    install(FILES ${package_dir}/copyright ${package_dir}/changelog.gz DESTINATION ${doc_dir})
endif()

include(CPack)
