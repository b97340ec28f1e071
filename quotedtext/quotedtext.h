// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef QUOTEDTEXT_H
#define QUOTEDTEXT_H

#include <string>
#include <string_view>

// Text from outside, such as an entry or an argument, quoted for a diagnostic line: control and invisible
// formatting characters, quotes and backslashes escaped, bytes that are not UTF-8 shown as bytes, and a long
// text cut after its first characters with its full length given.
std::string quotedText(std::string_view text);

// The text with each byte that is not part of well-formed UTF-8 replaced by U+FFFD, the replacement
// character: the same bytes where the text is UTF-8 already.
std::string wellFormedUtf8(std::string_view text);

#endif
