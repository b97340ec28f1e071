// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef CALCULATION_H
#define CALCULATION_H

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The arithmetic behind the Calculate button, apart from any widget: from the entry's text to the use level
// and the prediction, or to the failure that stops it.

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

// What a calculation of an entry came to: how far it got, and what stopped it there.
struct Calculation
{
    std::optional<double> x2;             // the opioid-use level, where the entry reads as a number
    std::optional<Prediction> prediction; // the values shown, where the curve is defined at that level too
    std::exception_ptr failure;           // otherwise, what stopped it: NotANumber or DivisionByZero
    std::string reason;                   // and why, as the diagnostic says it after "cannot calculate: "
};

// The one calculation that the window, tavrenel-table and the page show: the entry read as a percentage
// change, the use level, and the prediction there, each step as far as it succeeds.
Calculation calculate(std::string_view entry);

// Why a calculation failed, in words: NotANumber's, or DivisionByZero's with the level written out.
std::string failureReason(const std::exception &failure);

// The line that the window writes to standard error, without its line end, when its Calculate fails.
std::string failureDiagnostic(const std::exception &failure);
// The same line for a calculation's reason.
std::string failureDiagnostic(std::string_view reason);

#endif
