// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "calculation.h"

#include "productivity.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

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

    const bool negativeExponent = takeSign(exponent);
    // Saturate: an exponent this large decides the matter whatever the digits are.
    constexpr long long saturated = 1'000'000'000;
    long long exponentValue = 0;
    for (const char digit : exponent)
        exponentValue = std::min(exponentValue * 10 + (digit - '0'), saturated);
    return leadingExponent + (negativeExponent ? -exponentValue : exponentValue) >= 0;
}

void appendHex(std::string &text, char32_t codePoint, int width)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*X", width, static_cast<unsigned>(codePoint));
    text += digits;
}

// Characters that would break the diagnostic line or hide in it: C0 and C1 controls, DEL, and the
// invisible formatting characters (zero-width, bidirectional, line and paragraph separators, BOM).
bool needsEscape(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || (c >= 0x200B && c <= 0x200F)
        || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

void appendEscaped(std::string &text, char32_t c)
{
    switch (c) {
    case '\n': text += "\\n"; return;
    case '\r': text += "\\r"; return;
    case '\t': text += "\\t"; return;
    }
    if (c < 0x100) {
        text += "\\x";
        appendHex(text, c, 2);
    } else {
        text += "\\u";
        appendHex(text, c, 4);
    }
}

// Length of the well-formed UTF-8 sequence at the front of text and its code point, or 0 if there is none.
std::size_t decodeUtf8(std::string_view text, char32_t &codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    char32_t minimum;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate)
        return 0;
    return length;
}

} // namespace

NotANumber::NotANumber(std::string_view entry)
    : std::invalid_argument("the entry " + quotedEntry(entry) + " is not a number")
{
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

    double magnitude;
    const auto [end, error] = std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(),
                                              magnitude, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        magnitude = overflows(integerDigits, fractionDigits, exponent) ? std::numeric_limits<double>::infinity()
                                                                       : 0.0;
    }
    return negative ? -magnitude : magnitude;
}

double readEntry(std::string_view entry)
{
    const std::optional<double> p = readNumber(entry);
    if (!p)
        throw NotANumber(entry);
    return *p;
}

double useLevel(double p)
{
    return base_x * (1 + p / 100);
}

Prediction predict(double x2)
{
    const double new_P = roundTwoDecimals(f(x2));
    // From the rounded prediction, so that the two shown values agree with each other.
    return {new_P, roundTwoDecimals(new_P - base_P)};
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

    // Reading "<hundredths>e-2" rounds correctly to the nearest double.
    std::array<char, 32> text;
    char *end = std::to_chars(text.data(), text.data() + text.size(), hundredths).ptr;
    const std::string_view scale = "e-2";
    end = std::copy(scale.begin(), scale.end(), end);
    double rounded;
    std::from_chars(text.data(), end, rounded);
    return value < 0 ? -rounded : rounded;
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

    // The fewest significant digits that read back as the value. The fixed format of to_chars would pick, of
    // two equally short texts, the one closer to the value, which from 2^54 on is the exact integer.
    std::array<char, 32> scientific;
    char *end = std::to_chars(scientific.data(), scientific.data() + scientific.size(), value,
                                    std::chars_format::scientific).ptr;
    if (std::fabs(value) >= 1e17) {
        text.append(scientific.data(), end);
        return;
    }

    // Written out in plain decimal: "d.ddde±XX" becomes the digits placed around the point.
    const char *mark = std::find(scientific.data(), end, 'e');
    int exponent = 0;
    std::from_chars(mark + 1 + (mark[1] == '+'), end, exponent);
    std::array<char, 20> digits;
    std::size_t count = 0;
    for (const char *c = scientific.data(); c != mark; ++c) {
        if (isDigit(*c))
            digits[count++] = *c;
    }
    if (value < 0)
        text += '-';
    if (exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text.append(digits.data(), count);
        return;
    }
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (count <= integerDigits) {
        text.append(digits.data(), count);
        text.append(integerDigits - count, '0');
        text += ".0";
    } else {
        text.append(digits.data(), integerDigits);
        text += '.';
        text.append(digits.data() + integerDigits, count - integerDigits);
    }
}

std::string valueText(double value)
{
    std::string text;
    appendValueText(text, value);
    return text;
}

std::string quotedEntry(std::string_view text)
{
    constexpr std::size_t shownCharacters = 40;
    std::string quoted = "\"";
    std::size_t characters = 0;
    while (!text.empty()) {
        char32_t codePoint;
        std::size_t length = decodeUtf8(text, codePoint);
        if (characters < shownCharacters) {
            if (length == 0) {
                // A byte that is not UTF-8 is shown as the byte.
                codePoint = static_cast<unsigned char>(text.front());
                appendEscaped(quoted, codePoint);
            } else if (codePoint == '"' || codePoint == '\\') {
                quoted += '\\';
                quoted += static_cast<char>(codePoint);
            } else if (needsEscape(codePoint)) {
                appendEscaped(quoted, codePoint);
            } else {
                quoted.append(text.substr(0, length));
            }
        }
        text.remove_prefix(std::max<std::size_t>(length, 1));
        ++characters;
    }
    quoted += '"';
    if (characters > shownCharacters)
        quoted += "... (" + std::to_string(characters) + " characters)";
    return quoted;
}
