# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Linux on another processor, with Debian's cross compiler for TAVRENEL_CROSS_TRIPLE, and Debian's libraries for
# that processor installed beside this machine's (dpkg --add-architecture): those in the multiarch folder
# TAVRENEL_MULTIARCH. Qt's tools that run while building (moc, rcc) are this machine's. The programs built run
# under qemu-user (TAVRENEL_QEMU): with the C library installed for that processor where it is (Debian's arm64
# Qt brings it), else with the cross compiler's. Included by the toolchain file of each processor, which sets
# all three.
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${TAVRENEL_CROSS_TRIPLE}")
set(CMAKE_CXX_COMPILER ${TAVRENEL_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TAVRENEL_MULTIARCH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(QT_HOST_PATH /usr)
# (Qt's tests hang, spinning, with Qt's libraries for the processor and the cross compiler's C library.)
if(EXISTS /usr/lib/${TAVRENEL_MULTIARCH}/libc.so.6)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVRENEL_QEMU})
else()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVRENEL_QEMU} -L /usr/${TAVRENEL_CROSS_TRIPLE})
endif()
