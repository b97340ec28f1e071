// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "doubletext.h"

#include <array>
#include <charconv>
#include <cmath>
#include <version>

#ifndef __cpp_lib_to_chars
#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>
#endif

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The fewest significant digits that read back as a finite nonzero value, and the power of ten of the first.
struct ShortestDigits
{
    std::array<char, 17> digits;
    std::size_t count = 0;
    int exponent = 0;
};

ShortestDigits shortestDigits(double value)
{
    std::array<char, 32> text;
#ifdef __cpp_lib_to_chars
    // The fixed format would pick, of two equally short texts, the one closer to the value, which from 2^54 on
    // is the exact integer; the scientific format always has the fewest digits.
    const char *end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific).ptr;
#else
    // The same digits from fmt's shortest-digits algorithm itself, as an integer and a power of ten: "7286e-2".
    // fmt's formatting around it would be a ninth of the page's module. This entry point is fmt's own, not its
    // documented interface; fmt 9 (Debian 12) and 10 (Debian 13) both have it as it is called here.
    const auto decimal = fmt::detail::dragonbox::to_decimal(value);
    char *end = std::to_chars(text.data(), text.data() + text.size(), decimal.significand).ptr;
    *end++ = 'e';
    end = std::to_chars(end, text.data() + text.size(), decimal.exponent).ptr;
#endif

    // "d.ddde+XX" or "ddddde-X", whose first digit is not zero: the digits without the zeros after the last
    // significant one, and where the point stands among them.
    ShortestDigits shortest;
    int digitsBeforePoint = -1;
    const char *c = text.data();
    for (; *c != 'e'; ++c) {
        if (*c == '.')
            digitsBeforePoint = static_cast<int>(shortest.count);
        else if (isDigit(*c))
            shortest.digits[shortest.count++] = *c;
    }
    if (digitsBeforePoint < 0)
        digitsBeforePoint = static_cast<int>(shortest.count);
    while (shortest.digits[shortest.count - 1] == '0')
        --shortest.count;
    int exponent = 0;
    std::from_chars(c + 1 + (c[1] == '+'), end, exponent);
    shortest.exponent = digitsBeforePoint - 1 + exponent;
    return shortest;
}

} // namespace

std::from_chars_result readDouble(const char *first, const char *last, double &value)
{
#ifdef __cpp_lib_to_chars
    return std::from_chars(first, last, value, std::chars_format::general);
#else
    const fast_float::from_chars_result result =
        fast_float::from_chars(first, last, value, fast_float::chars_format::general);
    return {result.ptr, result.ec};
#endif
}

void appendValueText(std::string &text, double value)
{
    if (value == 0) {
        text += "0.0";
        return;
    }
    if (std::isnan(value)) {
        text += "nan";
        return;
    }
    if (std::isinf(value)) {
        text += value > 0 ? "inf" : "-inf";
        return;
    }

    const ShortestDigits shortest = shortestDigits(value);
    const std::string_view digits(shortest.digits.data(), shortest.count);
    if (value < 0)
        text += '-';
    if (std::fabs(value) >= 1e17) {
        text += digits.front();
        if (digits.size() > 1) {
            text += '.';
            text += digits.substr(1);
        }
        text += "e+";
        std::array<char, 8> exponent;
        text.append(exponent.data(), std::to_chars(exponent.data(), exponent.data() + exponent.size(),
                                                    shortest.exponent).ptr);
        return;
    }

    // Plain decimal: the digits placed around the point.
    if (shortest.exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-shortest.exponent - 1), '0');
        text += digits;
        return;
    }
    const auto integerDigits = static_cast<std::size_t>(shortest.exponent) + 1;
    if (digits.size() <= integerDigits) {
        text += digits;
        text.append(integerDigits - digits.size(), '0');
        text += ".0";
    } else {
        text += digits.substr(0, integerDigits);
        text += '.';
        text += digits.substr(integerDigits);
    }
}

std::string valueText(double value)
{
    std::string text;
    appendValueText(text, value);
    return text;
}
