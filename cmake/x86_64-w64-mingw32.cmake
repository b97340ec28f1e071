# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# 64-bit Windows with Debian's MinGW-w64 cross compiler, linked statically so that the programs need no DLLs
# of the compiler's, and with no time stamp in their headers, so that the same sources give the same
# programs; the tests run them under wine, with a wine prefix of the build folder's own and no display driver:
# the programs are console programs, and wine 10's Wayland driver, loaded with user32, writes an error to their
# standard error where XDG_RUNTIME_DIR is not set (Debian 13).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all
    WINEDLLOVERRIDES=winewayland.drv,winex11.drv=d /usr/lib/wine/wine64)
