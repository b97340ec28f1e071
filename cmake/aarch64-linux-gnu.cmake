# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# 64-bit Arm (Debian's arm64), as on a Raspberry Pi 4 or 5: the core alone with crossbuild-essential-arm64,
# and the window too where qt6-base-dev:arm64 is installed.
set(TAVRENEL_CROSS_TRIPLE aarch64-linux-gnu)
set(TAVRENEL_MULTIARCH aarch64-linux-gnu)
set(TAVRENEL_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
