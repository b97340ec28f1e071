// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef HEXBITS_H
#define HEXBITS_H

#include <charconv>
#include <cstdint>
#include <string>

// Appends bits as 16 hexadecimal digits, leading zeros included: the cross check's form of a double.
inline void appendHexBits(std::string &out, std::uint64_t bits)
{
    char digits[16];
    char *end = std::to_chars(digits, digits + sizeof digits, bits, 16).ptr;
    out.append(16 - static_cast<std::size_t>(end - digits), '0');
    out.append(digits, static_cast<std::size_t>(end - digits));
}

#endif
