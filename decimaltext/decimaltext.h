// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef DECIMALTEXT_H
#define DECIMALTEXT_H

#include <optional>
#include <string>
#include <string_view>

// Decimal text: numbers read from it, written as it, and rounded in it, the same on every system. Doubles are
// read and written with std::from_chars and std::to_chars where the standard library has them for doubles,
// and with fast_float and fmt, which give the same results, where it does not (the libc++ of emscripten).

// Reads a number the same way in every locale: optional ASCII blanks around it, an optional sign, ASCII
// digits with an optional decimal point, and an optional exponent. Anything else (hexadecimal, words such as
// "inf" or "nan", a comma, a percent sign) is not a number. Leading zeros are decimal: "007" reads as 7.
// A number beyond the range of double reads as it rounds: a signed infinity or a signed zero.
std::optional<double> readNumber(std::string_view text);

// The fewest significant digits that read back as the same double. Below 1e17 in magnitude they are written
// in plain decimal, padded with zeros up to the point, with at least one decimal ("75.0", "-2.54",
// "72057594037927940.0"); from 1e17 on, scientific ("1e+17", "-2.5e+300"). Zero of either sign is "0.0";
// the others are "inf", "-inf" and "nan".
std::string valueText(double value);
// The same text, appended to text.
void appendValueText(std::string &text, double value);

// The double nearest to the multiple of 0.01 that is nearest to the exact value; exact ties go away from
// zero. Zero, infinities and NaN come back unchanged; a value that rounds to zero gives positive zero.
double roundTwoDecimals(double value);

#endif
