# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Runs PROGRAM, through EMULATOR where it is built for another system, with INPUT as its standard input, and
# compares the SHA-256 of its standard output and standard error, and its exit status, with those that
# expected.cmake gives for NAME; and first the SHA-256 of INPUT itself, which crossinputs wrote on the same
# system. Its output stays in OUTPUT.stdout and OUTPUT.stderr.
# Usage: cmake -DNAME=table|curvebits -DPROGRAM=... -DINPUT=... -DOUTPUT=... [-DEMULATOR=a|b|c] -P crosscheck.cmake
include(${CMAKE_CURRENT_LIST_DIR}/expected.cmake)
file(SHA256 ${INPUT} sha256)
if(NOT sha256 STREQUAL ${NAME}_input_sha256)
    message(FATAL_ERROR "crossinputs wrote other inputs than the native build's: ${INPUT} has SHA-256 ${sha256}")
endif()
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${PROGRAM} INPUT_FILE ${INPUT} OUTPUT_FILE ${OUTPUT}.stdout
                ERROR_FILE ${OUTPUT}.stderr RESULT_VARIABLE status)
set(different)
foreach(stream stdout stderr)
    file(SHA256 ${OUTPUT}.${stream} sha256)
    if(NOT sha256 STREQUAL ${NAME}_${stream}_sha256)
        list(APPEND different "${stream} (SHA-256 ${sha256}, in ${OUTPUT}.${stream})")
    endif()
endforeach()
if(NOT status STREQUAL ${NAME}_status)
    list(APPEND different "exit status (${status})")
endif()
if(different)
    list(JOIN different ", " different)
    message(FATAL_ERROR "${NAME} printed what the native build does not: ${different}")
endif()
message(STATUS "${NAME}: the same bytes and exit status as the native build")
