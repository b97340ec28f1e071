# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# How the tests are declared. Testing needs more than building does: displays, browsers, emulators, Debian's
# checkers. Each group of tests is listed in the configure's summary of features, with what it needs; a group
# whose tools are missing is left out. With TAVRENEL_ALL_TESTS, as every preset configures, a missing tool stops
# the configure instead, so that no test is left out unseen. scripts/install-packages.sh --tests installs them.
include(FeatureSummary)
option(TAVRENEL_ALL_TESTS "Stop where a tool that a test needs is missing, rather than leave the test out" OFF)

# Lists the tests named in the summary, with what they need and whether it is there.
function(tavrenel_test_group tests there needs)
    if(there)
        set(there TRUE)
    elseif(TAVRENEL_ALL_TESTS)
        message(FATAL_ERROR "The tests ${tests} need what is not here: ${needs}. "
                            "scripts/install-packages.sh --tests installs what the tests need.")
    else()
        set(there FALSE)
    endif()
    add_feature_info("tests ${tests}" ${there} "need ${needs}")
endfunction()

# Sets result to whether every tool named is there, each a program on the PATH or a file's full path, and lists
# the tests named with them.
function(tavrenel_find_tools result tests)
    set(missing)
    foreach(tool ${ARGN})
        if(IS_ABSOLUTE ${tool})
            if(NOT EXISTS ${tool})
                list(APPEND missing ${tool})
            endif()
        else()
            string(MAKE_C_IDENTIFIER "PROGRAM_${tool}" variable)
            find_program(${variable} ${tool} NO_CMAKE_FIND_ROOT_PATH)
            if(NOT ${variable})
                list(APPEND missing ${tool})
            endif()
        endif()
    endforeach()
    list(JOIN ARGN ", " needs)
    if(missing)
        list(JOIN missing ", " missing)
        string(APPEND needs " (missing: ${missing})")
        set(there FALSE)
    else()
        set(there TRUE)
    endif()
    tavrenel_test_group("${tests}" ${there} "${needs}")
    set(${result} ${there} PARENT_SCOPE)
endfunction()

# A Qt Test program and its test, in one call, as KDE's ecm_add_test reads:
#   tavrenel_add_test(tst_name.cpp [more sources] LINK_LIBRARIES libraries [TEST_NAME name] [ENVIRONMENT a=b...])
# The program is named after the first source, the test after it less "tst_"; a second test of a program
# built already names it and its environment alone. Built for another system, it runs through the toolchain's
# emulator; widgets are drawn on Qt's offscreen platform.
# Not ecm_add_test itself (extra-cmake-modules): it names each test after its program, makes a program for
# each test, so that the window's test cannot run again at twice the scale or in German, and sets no
# environment, so that every call would need the offscreen platform set after it; and it would add a build
# dependency for these dozen lines.
function(tavrenel_add_test source)
    cmake_parse_arguments(PARSE_ARGV 1 test "" "TEST_NAME" "LINK_LIBRARIES;ENVIRONMENT")
    get_filename_component(program ${source} NAME_WE)
    string(REGEX REPLACE "^tst_" "" name ${program})
    if(test_TEST_NAME)
        set(name ${test_TEST_NAME})
    endif()
    if(NOT TARGET ${program})
        add_executable(${program} ${source} ${test_UNPARSED_ARGUMENTS})
        target_link_libraries(${program} PRIVATE ${test_LINK_LIBRARIES} Qt6::Test)
    endif()
    add_test(NAME ${name} COMMAND ${program})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${test_ENVIRONMENT}")
endfunction()
