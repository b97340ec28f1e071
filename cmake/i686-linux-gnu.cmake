# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# 32-bit x86 (Debian's i386), the core alone.
set(TAVRENEL_CROSS_TRIPLE i686-linux-gnu)
set(TAVRENEL_MULTIARCH i386-linux-gnu)
set(TAVRENEL_QEMU qemu-i386-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
