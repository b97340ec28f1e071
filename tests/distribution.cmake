# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# What a desktop and the package manager get, what Debian's checks say of the package, how the build takes
# flags, and the sources and documents checked as their users meet them, labelled "distribution": they look at
# files and builds, not at how the code behaves, so a build with instrumented code has nothing to add to them.
# A build for another system checks its own package alone.
set(check_install ${CMAKE_CURRENT_SOURCE_DIR}/check_install.sh)
set(package_tools git dpkg-buildpackage dh dpkg-parsechangelog file)

# The build's Debian package, which the target deb makes (the release preset builds it) with
# dpkg-buildpackage, from the sources as they are now, into BUILD_DIR/package: the program alone, as its tests
# are this folder's to run. For 64-bit Arm, Debian's cross build, with Debian's arm64 Qt beside this machine's.
set(architecture_of_aarch64 arm64)
set(architecture_of_x86_64 amd64)
set(package_architecture ${architecture_of_${CMAKE_SYSTEM_PROCESSOR}})
if(package_architecture AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    tavrenel_find_tools(have_package_tools "package, lintian, package-hardening" ${package_tools} lintian
                        hardening-check)
endif()
if(have_package_tools)
    set(profiles -Pnocheck)
    if(CMAKE_CROSSCOMPILING)
        set(profiles -a ${package_architecture} -Pcross,nocheck)
    endif()
    add_custom_target(deb COMMAND ${check_install} make-package ${CMAKE_BINARY_DIR} ${TAVRENEL_APP_ID} ${profiles}
                      COMMENT "Making the Debian package with dpkg-buildpackage" USES_TERMINAL VERBATIM)
    foreach(mode package lintian package-hardening)
        add_test(NAME ${mode} COMMAND ${check_install} ${mode} ${CMAKE_BINARY_DIR} ${TAVRENEL_APP_ID})
        set_tests_properties(${mode} PROPERTIES LABELS distribution SKIP_RETURN_CODE 77)
    endforeach()
endif()
# The object files of the programs' own code, as the targets name them: those of each program and of every
# library of the project's that it links, however deep, so that a new source or library is checked too.
function(tavrenel_own_objects result)
    set(pending ${ARGN})
    set(seen)
    set(objects)
    while(pending)
        list(POP_FRONT pending target)
        if(NOT TARGET ${target} OR target IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${target})
        get_target_property(imported ${target} IMPORTED)
        get_target_property(type ${target} TYPE)
        if(imported OR type STREQUAL "INTERFACE_LIBRARY")
            continue()
        endif()
        list(APPEND objects $<TARGET_OBJECTS:${target}>)
        get_target_property(links ${target} LINK_LIBRARIES)
        if(links)
            list(APPEND pending ${links})
        endif()
    endwhile()
    set(${result} ${objects} PARENT_SCOPE)
endfunction()

tavrenel_find_tools(have_tools hardening hardening-check readelf)
if(have_tools)
    set(programs tavrenel tavrenel-table)
    tavrenel_own_objects(objects ${programs})
    list(TRANSFORM programs REPLACE ".+" "$<TARGET_FILE:\\0>")
    add_test(NAME hardening COMMAND ${check_install} hardening ${CMAKE_BINARY_DIR} ${TAVRENEL_APP_ID}
                                    "${programs}" "${objects}")
    set_tests_properties(hardening PROPERTIES LABELS distribution)
endif()
if(CMAKE_CROSSCOMPILING)
    return()
endif()

# The exponential's table is the one its program writes.
if(TARGET PkgConfig::MPFR)
    add_executable(exptable ${PROJECT_SOURCE_DIR}/tools/exptable.cpp)
    target_link_libraries(exptable PRIVATE PkgConfig::MPFR)
    add_test(NAME exptable COMMAND sh -c "\"$1\" | cmp - \"$2\"" sh $<TARGET_FILE:exptable>
             ${PROJECT_SOURCE_DIR}/model/exptable.h)
    set_tests_properties(exptable PROPERTIES LABELS distribution)
endif()
tavrenel_test_group(exptable "${MPFR_FOUND}" "GNU MPFR, found by pkg-config")

# The exponential's error bounds, proven by machine from the sources (model/proof): Sollya's certificates and
# Gappa's proofs of each double path.
tavrenel_find_tools(have_tools proof sollya gappa python3)
if(have_tools)
    add_test(NAME proof COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/check_proof.py ${PROJECT_SOURCE_DIR})
    set_tests_properties(proof PROPERTIES LABELS "distribution;proof")
endif()

set(install_tools desktop-file-validate appstreamcli man readelf dpkg-parsechangelog)
set(licences_tools reuse)
foreach(mode install licences)
    tavrenel_find_tools(have_tools ${mode} ${${mode}_tools})
    if(have_tools)
        add_test(NAME ${mode} COMMAND ${check_install} ${mode} ${CMAKE_BINARY_DIR} ${TAVRENEL_APP_ID})
        set_tests_properties(${mode} PROPERTIES LABELS distribution)
    endif()
endforeach()
# Each install of the build, into a folder of the test's own, rewrites the build folder's install manifest.
foreach(mode install package)
    if(TEST ${mode})
        set_tests_properties(${mode} PROPERTIES RESOURCE_LOCK ${CMAKE_BINARY_DIR}/install_manifest.txt)
    endif()
endforeach()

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

# Where doubles would be computed in a wider format, the toolkit-free sources with doubles do not build: each
# source of those libraries, as the targets list them, with the include folders that the target gives it
# (in a response file, one a line), is refused with x87 arithmetic.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    foreach(library model decimaltext calculation)
        set(includes ${CMAKE_CURRENT_BINARY_DIR}/excess-precision-${library}.rsp)
        file(GENERATE OUTPUT ${includes}
             CONTENT "-I$<JOIN:$<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>,\n-I>\n")
        get_target_property(folder ${library} SOURCE_DIR)
        get_target_property(sources ${library} SOURCES)
        foreach(source ${sources})
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
            cmake_path(GET source STEM name)
            add_test(NAME excess-precision-${name}
                     COMMAND ${CMAKE_CXX_COMPILER} @${includes} -std=c++20 -mfpmath=387 -fsyntax-only ${source})
            set_tests_properties(excess-precision-${name} PROPERTIES LABELS distribution
                                 PASS_REGULAR_EXPRESSION "doubles must be computed as doubles \\(FLT_EVAL_METHOD 0\\)")
        endforeach()
    endforeach()
endif()

# Builds whose subject is the build itself: the core with -ffast-math, which lets the compiler reorder and
# contract the curve's steps, stops with the reason; and a caller's own choices of hardening stand, also where
# a kept folder is configured again with them. Both with this build's compiler and generator.
foreach(mode refused-fast-math caller-flags)
    add_test(NAME ${mode}
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/coreflags.sh ${mode} ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/${mode}
                     ${CMAKE_CXX_COMPILER} ${CMAKE_GENERATOR})
    set_tests_properties(${mode} PROPERTIES LABELS distribution ENVIRONMENT_MODIFICATION CMAKE_BUILD_PARALLEL_LEVEL=set:1)
endforeach()
