// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "decimaltext.h"

#include "strictarithmetic.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <version>

#ifndef __cpp_lib_to_chars
#define FMT_HEADER_ONLY
// fmt's option for small programs: no locale, whose machinery would triple the size of the page's module; a
// separator for formats that ask for the locale's, which none here does.
#define FMT_STATIC_THOUSANDS_SEPARATOR ','
#include <fast_float/fast_float.h>
#include <fmt/compile.h>
#endif

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool startsWithAnyOf(std::string_view text, std::string_view characters)
{
    return !text.empty() && characters.find(text.front()) != std::string_view::npos;
}

// Removes an optional sign at the front of text; true if it was a minus.
bool takeSign(std::string_view &text)
{
    const bool negative = startsWithAnyOf(text, "-");
    if (startsWithAnyOf(text, "+-"))
        text.remove_prefix(1);
    return negative;
}

// Removes the run of digits at the front of text and returns it.
std::string_view takeDigits(std::string_view &text)
{
    std::size_t count = 0;
    while (count < text.size() && isDigit(text[count]))
        ++count;
    const std::string_view digits = text.substr(0, count);
    text.remove_prefix(count);
    return digits;
}

// The value of an exponent's text (an optional sign and digits), saturated far beyond any double's range.
long long exponentValue(std::string_view exponent)
{
    const bool negative = takeSign(exponent);
    constexpr long long saturated = 1'000'000'000;
    long long value = 0;
    for (const char digit : exponent)
        value = std::min(value * 10 + (digit - '0'), saturated);
    return negative ? -value : value;
}

// Whether a number that does not fit a double lies above 1 in magnitude (it overflows) rather than below
// (it underflows). Only the decimal exponent of its first nonzero digit matters.
bool overflows(std::string_view integerDigits, std::string_view fractionDigits, std::string_view exponent)
{
    long long leadingExponent;
    const std::size_t firstInInteger = integerDigits.find_first_not_of('0');
    if (firstInInteger != std::string_view::npos)
        leadingExponent = static_cast<long long>(integerDigits.size() - firstInInteger) - 1;
    else
        leadingExponent = -static_cast<long long>(fractionDigits.find_first_not_of('0')) - 1;

    return leadingExponent + exponentValue(exponent) >= 0;
}

// Reads the decimal number at the front of [first, last) in the general format (digits, an optional point,
// an optional exponent; no sign) as the double nearest to it. A number beyond the range of double is told
// apart by the caller: std::from_chars reports std::errc::result_out_of_range and leaves value as it was,
// fast_float stores the infinity or the zero it rounds to.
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

// Powers of ten that doubles hold exactly.
constexpr std::array<double, 23> exactPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t exactIntegers = std::uint64_t{1} << 53;

// significand * 10^exponent rounded to nearest, where one exact double operation gives it: a significand
// that a double holds and a power of ten that one holds, or one that it holds after the significand takes
// some of the zeros. These are the numbers the standard library's reading also computes with one double
// operation, which on 32-bit x86 it does in the x87 unit's 80 bits, rounding twice.
std::optional<double> exactlyScaled(std::uint64_t significand, long long exponent)
{
    if (significand > exactIntegers || exponent < -22 || exponent > 22 + 15)
        return std::nullopt;
    if (exponent < 0)
        return static_cast<double>(significand) / exactPowersOfTen[static_cast<std::size_t>(-exponent)];
    for (; exponent > 22; --exponent) {
        if (significand > exactIntegers / 10)
            return std::nullopt;
        significand *= 10;
    }
    return static_cast<double>(significand) * exactPowersOfTen[static_cast<std::size_t>(exponent)];
}

// The value of the decimal digits, if there are at most 19 of them after any leading zeros.
std::optional<std::uint64_t> digitsValue(std::string_view integerDigits, std::string_view fractionDigits)
{
    std::uint64_t value = 0;
    int significant = 0;
    for (const std::string_view digits : {integerDigits, fractionDigits}) {
        for (const char digit : digits) {
            if (value != 0 || digit != '0')
                ++significant;
            value = value * 10 + static_cast<std::uint64_t>(digit - '0');
            if (significant > 19)
                return std::nullopt;
        }
    }
    return value;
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
    // fmt's shortest form, "{}": the same digits, in plain or scientific notation ("72.86", "0.001", "1e+17"),
    // with no zeros but those up to the point. Its format compiled (FMT_COMPILE), so that the page's module
    // holds no reader of formats.
    const char *end = fmt::format_to(text.data(), FMT_COMPILE("{}"), value);
#endif

    // An optional sign, digits with an optional point, an optional exponent: the significant digits, from the
    // first that is not zero to the last, and the power of ten of the first.
    ShortestDigits shortest;
    int digitsBeforePoint = -1;
    int digitsSeen = 0;
    int leadingZeros = 0;
    const char *c = text.data();
    for (; c != end && *c != 'e'; ++c) {
        if (*c == '.') {
            digitsBeforePoint = digitsSeen;
        } else if (isDigit(*c)) {
            ++digitsSeen;
            if (shortest.count == 0 && *c == '0')
                ++leadingZeros;
            else
                shortest.digits[shortest.count++] = *c;
        }
    }
    if (digitsBeforePoint < 0)
        digitsBeforePoint = digitsSeen;
    while (shortest.digits[shortest.count - 1] == '0')
        --shortest.count;
    int exponent = 0;
    if (c != end)
        std::from_chars(c + 1 + (c[1] == '+'), end, exponent);
    shortest.exponent = digitsBeforePoint - leadingZeros - 1 + exponent;
    return shortest;
}

} // namespace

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

std::optional<double> readNumber(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);

    const bool negative = takeSign(text);
    const std::string_view unsignedText = text;

    // The grammar is checked here in full: from_chars alone would also take "inf", "nan" or a prefix.
    const std::string_view integerDigits = takeDigits(text);
    std::string_view fractionDigits;
    if (startsWithAnyOf(text, ".")) {
        text.remove_prefix(1);
        fractionDigits = takeDigits(text);
    }
    if (integerDigits.empty() && fractionDigits.empty())
        return std::nullopt;
    std::string_view exponent;
    if (startsWithAnyOf(text, "eE")) {
        text.remove_prefix(1);
        exponent = text;
        takeSign(text);
        if (takeDigits(text).empty())
            return std::nullopt;
    }
    if (!text.empty())
        return std::nullopt;

    std::optional<double> magnitude;
    if (const std::optional<std::uint64_t> significand = digitsValue(integerDigits, fractionDigits)) {
        const long long scale = exponentValue(exponent) - static_cast<long long>(fractionDigits.size());
        magnitude = exactlyScaled(*significand, scale);
    }
    if (!magnitude) {
        magnitude.emplace();
        const auto [end, error] =
            readDouble(unsignedText.data(), unsignedText.data() + unsignedText.size(), *magnitude);
        if (error == std::errc::result_out_of_range) {
            magnitude = overflows(integerDigits, fractionDigits, exponent) ? std::numeric_limits<double>::infinity()
                                                                           : 0.0;
        }
    }
    return negative ? -*magnitude : *magnitude;
}

double roundTwoDecimals(double value)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    const double magnitude = std::fabs(value);
    // From 2^52 on every double is a whole number, so already a multiple of 0.01.
    if (magnitude >= 0x1p52)
        return value;

    // magnitude == significand / 2^shift exactly, with shift >= 1 and significand < 2^53.
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;

    // The whole number of hundredths nearest to 100 * magnitude, computed exactly: adding one half before
    // truncating sends exact ties away from zero. From shift 62 on, 100 * magnitude is below one quarter.
    const std::uint64_t scaled = significand * 100;
    const std::uint64_t hundredths = shift >= 62 ? 0 : (scaled + (std::uint64_t{1} << (shift - 1))) >> shift;
    if (hundredths == 0)
        return 0.0;

    // hundredths / 100 rounded once, by one division or by reading "<hundredths>e-2".
    double rounded;
    if (const std::optional<double> quotient = exactlyScaled(hundredths, -2)) {
        rounded = *quotient;
    } else {
        std::array<char, 32> text;
        char *end = std::to_chars(text.data(), text.data() + text.size(), hundredths).ptr;
        const std::string_view scale = "e-2";
        end = std::copy(scale.begin(), scale.end(), end);
        readDouble(text.data(), end, rounded);
    }
    return value < 0 ? -rounded : rounded;
}
