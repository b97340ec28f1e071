// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef DOUBLETEXT_H
#define DOUBLETEXT_H

#include <charconv>
#include <string>

// Doubles as text, read and written the same on every system: with std::from_chars and std::to_chars where
// the standard library has them for doubles, and with fast_float and fmt, which give the same results, where
// it does not (the libc++ of emscripten).

// Reads the decimal number at the front of [first, last) in the general format (digits, an optional point,
// an optional exponent; no sign) as the double nearest to it. A number beyond the range of double is told
// apart by the caller: std::from_chars reports std::errc::result_out_of_range and leaves value as it was,
// fast_float stores the infinity or the zero it rounds to.
std::from_chars_result readDouble(const char *first, const char *last, double &value);

// The fewest significant digits that read back as the same double. Below 1e17 in magnitude they are written
// in plain decimal, padded with zeros up to the point, with at least one decimal ("75.0", "-2.54",
// "72057594037927940.0"); from 1e17 on, scientific ("1e+17", "-2.5e+300"). Zero of either sign is "0.0";
// the others are "inf", "-inf" and "nan".
std::string valueText(double value);
// The same text, appended to text.
void appendValueText(std::string &text, double value);

#endif
