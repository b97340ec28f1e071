// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef BITCAST_H
#define BITCAST_H

#include <bit>
#include <cstring>
#include <type_traits>

// std::bit_cast, or where the standard library lacks it (the libc++ of emscripten) the same copy of the bits.
namespace portable {

#ifdef __cpp_lib_bit_cast
using std::bit_cast;
#else
template <typename To, typename From>
    requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
To bit_cast(const From &from) noexcept
{
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}
#endif

} // namespace portable

#endif
