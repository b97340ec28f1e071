# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# What a desktop and the package manager get, what Debian's checks say of the package, and the sources and
# documents checked as their users meet them, labelled "distribution": they look at files, not at how the code
# behaves, so a build with instrumented code has nothing to add to them.
#
# Tests run side by side (ctest --parallel), and a fresh build has no times of earlier runs: each COST is a
# test's seconds, alone, on a machine with two cores, so that the longest start first and the short ones fill
# the gaps. CTest replaces them with its own measures once a folder has run its tests.

# The exponential's table is the one its program writes.
if(TARGET mpfr)
    add_executable(exptable ${PROJECT_SOURCE_DIR}/tools/exptable.cpp)
    target_link_libraries(exptable PRIVATE mpfr)
    add_test(NAME exptable COMMAND sh -c "\"$1\" | cmp - \"$2\"" sh $<TARGET_FILE:exptable>
             ${PROJECT_SOURCE_DIR}/model/exptable.h)
    set_tests_properties(exptable PROPERTIES LABELS distribution)
endif()
tavrenel_test_group(exptable "${MPFR_LIBRARY}" "GNU MPFR")

# The source package and the .deb are made once, by package-make, with dpkg-buildpackage in a folder of its
# own, and the tests that look at them share them.
set(check_install ${CMAKE_CURRENT_SOURCE_DIR}/check_install.sh)
set(package_tools git dpkg-buildpackage dh dpkg-parsechangelog file)
set(install_tools desktop-file-validate appstreamcli man readelf dpkg-parsechangelog)
set(lintian_tools lintian)
set(hardening_tools hardening-check readelf)
set(licences_tools reuse)
set(reproducible_tools git)
tavrenel_find_tools(have_package_tools "package-make, package, lintian, reproducible" ${package_tools})
if(have_package_tools)
    add_test(NAME package-make COMMAND ${check_install} make-package ${CMAKE_BINARY_DIR} ${TAVRENEL_APP_ID})
    set_tests_properties(package-make PROPERTIES FIXTURES_SETUP package LABELS distribution COST 40)
    tavrenel_builds_on_one_core(package-make)
endif()
foreach(mode install package lintian hardening licences reproducible)
    set(have_tools TRUE)
    if(${mode}_tools)
        tavrenel_find_tools(have_tools ${mode} ${${mode}_tools})
    endif()
    if(have_tools AND (have_package_tools OR NOT mode MATCHES "^(package|lintian|reproducible)$"))
        add_test(NAME ${mode} COMMAND ${check_install} ${mode} ${CMAKE_BINARY_DIR} ${TAVRENEL_APP_ID})
        set_tests_properties(${mode} PROPERTIES LABELS distribution)
        if(mode MATCHES "^(package|lintian|reproducible)$")
            set_tests_properties(${mode} PROPERTIES FIXTURES_REQUIRED package)
        endif()
    endif()
endforeach()
if(TEST lintian)
    set_tests_properties(lintian PROPERTIES COST 10)
endif()
if(TEST reproducible)
    # Where the release is not of the sources as they are, it builds them a second time.
    tavrenel_builds_on_one_core(reproducible)
endif()

# The package for 64-bit Arm (Debian's arm64), checked as the native package is, with the same files: the
# release's, where the sources are its commit's, or else cross-built as the release builds it, with Debian's
# arm64 Qt installed beside this machine's.
if(NOT CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    tavrenel_find_tools(have_arm64_tools "arm64-package-make, arm64-package, arm64-lintian, arm64-hardening"
                        aarch64-linux-gnu-g++ dpkg-architecture /usr/lib/aarch64-linux-gnu/cmake/Qt6Widgets
                        ${package_tools})
endif()
if(have_arm64_tools)
    set(arm64 ${CMAKE_BINARY_DIR}/tests/arm64)
    add_test(NAME arm64-package-make COMMAND ${check_install} make-arm64-package ${CMAKE_BINARY_DIR} ${TAVRENEL_APP_ID})
    set_tests_properties(arm64-package-make PROPERTIES FIXTURES_SETUP arm64-package LABELS distribution COST 60)
    tavrenel_builds_on_one_core(arm64-package-make)
    add_test(NAME arm64-package COMMAND ${check_install} package ${arm64} ${TAVRENEL_APP_ID} ${CMAKE_BINARY_DIR})
    set_tests_properties(arm64-package PROPERTIES FIXTURES_REQUIRED "arm64-package;package" LABELS distribution)
    foreach(mode lintian hardening)
        if(TEST ${mode})
            add_test(NAME arm64-${mode} COMMAND ${check_install} ${mode} ${arm64} ${TAVRENEL_APP_ID})
            set_tests_properties(arm64-${mode} PROPERTIES FIXTURES_REQUIRED arm64-package LABELS distribution)
        endif()
    endforeach()
endif()

# The README's plot of the curve is the one that the program's own numbers give: the same lines, texts and
# points, in whatever order and form the installed gnuplot writes them.
tavrenel_find_tools(have_tools plot gnuplot python3)
if(have_tools)
    add_test(NAME plot
             COMMAND sh -c [[mkdir -p "$2" && "$0" "$1" "$2" && python3 "$4" "$2/curve.svg" "$3"]]
                     ${PROJECT_SOURCE_DIR}/scripts/plot.sh $<TARGET_FILE:tavrenel-table> ${CMAKE_CURRENT_BINARY_DIR}/plot
                     ${PROJECT_SOURCE_DIR}/docs/curve.svg ${CMAKE_CURRENT_SOURCE_DIR}/check_plot.py)
    set_tests_properties(plot PROPERTIES LABELS distribution)
endif()

# Every relative link and picture in the README and the documents beside it leads somewhere.
tavrenel_find_tools(have_tools links python3)
if(have_tools)
    add_test(NAME links COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/check_links.py ${PROJECT_SOURCE_DIR})
    set_tests_properties(links PROPERTIES LABELS distribution)
endif()

# A release of the last commit, each of its files checked as its user would use it; its page in Chromium
# through puppeteer-core. It installs nothing: what it needs is checked here.
set(modules ${CMAKE_CURRENT_SOURCE_DIR}/web/node_modules)
tavrenel_find_tools(have_tools release git em++ node x86_64-w64-mingw32-g++-posix groff zip unzip objdump man
                    /usr/lib/wine/wine64 /usr/bin/chromium ${modules}/puppeteer-core ${package_tools})
if(have_tools)
    add_test(NAME release COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check_release.sh ${PROJECT_SOURCE_DIR}
                                  ${CMAKE_CURRENT_BINARY_DIR}/release)
    # The time limit only stops a hang: it took three and a half minutes in a whole run beside a busy core,
    # and a machine can be half as fast at another time.
    set_tests_properties(release PROPERTIES TIMEOUT 600 COST 160 FIXTURES_SETUP release LABELS distribution
                         ENVIRONMENT TAVRENEL_NO_INSTALL=1)
    tavrenel_builds_on_one_core(release)
    # The release's package, built by dpkg-buildpackage as package-make's is, is the second build that the
    # reproducible test compares with package-make's.
    if(TEST reproducible)
        set_tests_properties(reproducible PROPERTIES FIXTURES_REQUIRED "package;release"
                             ENVIRONMENT TAVRENEL_RELEASE=${CMAKE_CURRENT_BINARY_DIR}/release/dist)
    endif()
    # The release builds its arm64 package as the arm64 tests would, so they take it rather than build a second.
    if(TEST arm64-package-make)
        set_tests_properties(arm64-package-make PROPERTIES FIXTURES_REQUIRED release
                             ENVIRONMENT TAVRENEL_RELEASE=${CMAKE_CURRENT_BINARY_DIR}/release/dist)
    endif()
endif()
