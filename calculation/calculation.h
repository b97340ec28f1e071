// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef CALCULATION_H
#define CALCULATION_H

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The arithmetic behind the Calculate button, apart from any widget.

// Opioid-use level that the entered percentage change applies to.
inline constexpr double base_x = 51.1;
// Labor productivity in 2017, dollars per hour: the reference of the change shown.
inline constexpr double base_P = 75.4;

// Raised when the entry does not read as a number.
class NotANumber : public std::invalid_argument
{
public:
    explicit NotANumber(std::string_view entry);
};

// Reads a number the same way in every locale: optional ASCII blanks around it, an optional sign, ASCII
// digits with an optional decimal point, and an optional exponent. Anything else (hexadecimal, words such as
// "inf" or "nan", a comma, a percent sign) is not a number. Leading zeros are decimal: "007" reads as 7.
// A number beyond the range of double reads as it rounds: a signed infinity or a signed zero.
std::optional<double> readNumber(std::string_view text);

// The entry read as a percentage change; throws NotANumber when it is not a number.
double readEntry(std::string_view entry);

// Opioid-use level after a change of p percent from the baseline.
double useLevel(double p);

// What the Calculate button shows for an opioid-use level, both rounded to two decimals.
struct Prediction
{
    double new_P; // the predicted labor productivity, dollars per hour
    double c_P;   // its change against base_P
};

// The prediction at opioid-use level x2; throws DivisionByZero where the curve is undefined.
Prediction predict(double x2);

// The line that the window writes to standard error, without its line end, when its Calculate fails.
std::string failureDiagnostic(const std::exception &failure);

// The double nearest to the multiple of 0.01 that is nearest to the exact value; exact ties go away from
// zero. Zero, infinities and NaN come back unchanged; a value that rounds to zero gives positive zero.
double roundTwoDecimals(double value);

#endif
