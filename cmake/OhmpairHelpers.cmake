# Per-target compile settings and the one way a test is registered.

# Exact arithmetic: no fused multiply-add, no fast-math; every target gets this.
function(ohmpair_target_defaults target)
    target_compile_options(${target} PRIVATE
        $<$<CXX_COMPILER_ID:GNU,Clang>:-ffp-contract=off -fno-fast-math
            -Wall -Wextra -Wpedantic -Wshadow -Wconversion>
        $<$<AND:$<BOOL:${OHMPAIR_WERROR}>,$<CXX_COMPILER_ID:GNU,Clang>>:-Werror>)
endfunction()

# ohmpair_add_test(name SOURCES a.cpp ... LIBS lib ... [QT])
# QT tests run offscreen, so they need no display.
function(ohmpair_add_test name)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    ohmpair_target_defaults(${name})
    add_test(NAME ${name} COMMAND ${name})
    if(ARG_QT)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
endfunction()
