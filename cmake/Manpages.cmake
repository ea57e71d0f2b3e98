# Manual pages, made at build time and installed gzip-compressed in man1: one line per program.
#
#   ohmpair_add_manpage(PROGRAM FROM_HELP "what it does, for the NAME line" [INCLUDE extra.h2m])
#       help2man runs the built PROGRAM's --help and --version, and the --help of each command
#       that has its own, so the page says what the program says; INCLUDE adds sections of our
#       own (examples, see also) in help2man's include format.
#   ohmpair_add_manpage(PROGRAM SOURCE page.1.in)
#       a roff page of ours for a program without --help; @OHMPAIR_VERSION_TEXT@ and
#       @OHMPAIR_MANPAGE_DATE@ are filled in.
#
# Both honour SOURCE_DATE_EPOCH for the page's date, so a release rebuilds to the same bytes.

# With OHMPAIR_INSTALL_DOCS off, ohmpair_add_manpage does nothing.
if(OHMPAIR_INSTALL_DOCS)
    find_program(OHMPAIR_GZIP gzip REQUIRED)
    find_program(OHMPAIR_HELP2MAN help2man)
    if(NOT OHMPAIR_HELP2MAN)
        message(FATAL_ERROR "The manual pages need help2man (apt-get install help2man), "
                            "or configure with -DOHMPAIR_INSTALL_DOCS=OFF")
    endif()
endif()
set(OHMPAIR_HELP2MAN_USAGE ${CMAKE_CURRENT_LIST_DIR}/help2man_usage.sh)
string(TIMESTAMP OHMPAIR_MANPAGE_DATE "%B %Y")

function(ohmpair_add_manpage program)
    if(NOT OHMPAIR_INSTALL_DOCS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "FROM_HELP;SOURCE;INCLUDE" "" ${ARGN})
    set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${program}.1)
    if(ARG_SOURCE)
        configure_file(${ARG_SOURCE} ${page} @ONLY)
    elseif(ARG_FROM_HELP)
        set(include)
        if(ARG_INCLUDE)
            set(include --include=${CMAKE_CURRENT_SOURCE_DIR}/${ARG_INCLUDE})
        endif()
        # help2man_usage.sh runs the program and puts its usage lines in help2man's form. The
        # texts are UTF-8 (the ohm sign); a Qt program may build its QApplication before it reads
        # --help, so it gets a platform that needs no display.
        # help2man does not make the folder, and of the generators only Ninja makes output folders.
        add_custom_command(
            OUTPUT ${page}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
            COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
                    OHMPAIR_MANPAGE_PROGRAM=$<TARGET_FILE:${program}>
                    ${OHMPAIR_HELP2MAN} --no-info --no-discard-stderr --locale=C.UTF-8 --section=1
                    "--name=${ARG_FROM_HELP}" ${include} --output=${page} ${OHMPAIR_HELP2MAN_USAGE}
            DEPENDS ${program} ${ARG_INCLUDE} ${OHMPAIR_HELP2MAN_USAGE}
            COMMENT "Writing the manual page of ${program} from its --help"
            VERBATIM)
    else()
        message(FATAL_ERROR "ohmpair_add_manpage(${program}) needs FROM_HELP or SOURCE")
    endif()
    # -n: no name or time stamp in the archive, so the package rebuilds to the same bytes.
    add_custom_command(
        OUTPUT ${page}.gz
        COMMAND ${OHMPAIR_GZIP} -9nkf ${page}
        DEPENDS ${page}
        VERBATIM)
    add_custom_target(${program}_manpage ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
