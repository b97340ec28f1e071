// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "quotedtext.h"

#include <algorithm>

namespace {

void appendHex(std::string &text, char32_t codePoint, int width)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    for (int shift = 4 * (width - 1); shift >= 0; shift -= 4)
        text += digits[(codePoint >> shift) & 0xF];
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

std::string quotedText(std::string_view text)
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

std::string wellFormedUtf8(std::string_view text)
{
    std::string wellFormed;
    wellFormed.reserve(text.size());
    while (!text.empty()) {
        char32_t codePoint;
        const std::size_t length = decodeUtf8(text, codePoint);
        wellFormed += length ? text.substr(0, length) : std::string_view("\xEF\xBF\xBD");
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return wellFormed;
}
