// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef CALCULATION_H
#define CALCULATION_H

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The arithmetic behind the Calculate button, apart from any widget: from the entry's text to the use level
// and the prediction, or to the reason that stops it.

// Opioid-use level that the entered percentage change applies to.
inline constexpr double base_x = 51.1;
// Labor productivity in 2017, dollars per hour: the reference of the change shown.
inline constexpr double base_P = 75.4;

// Opioid-use level after a change of p percent from the baseline.
double useLevel(double p);

// What the Calculate button shows for an opioid-use level, both rounded to two decimals.
struct Prediction
{
    double new_P; // the predicted labor productivity, dollars per hour
    double c_P;   // its change against base_P
};

// What a calculation of an entry came to: how far it got, and why it stopped there.
struct Calculation
{
    std::optional<double> x2;             // the opioid-use level, where the entry reads as a number
    std::optional<Prediction> prediction; // the values shown, where the curve is defined at that level too
    std::string reason; // otherwise, why not: 'the entry "abc" is not a number', or the curve's division by zero
};

// The one calculation that the window, tavrenel-table and the page show: the entry read as a percentage
// change, the use level, and the prediction there, each step as far as it succeeds.
Calculation calculate(std::string_view entry);

// A calculation's failure as the window's Calculate throws it: what() is the calculation's reason.
class CalculationFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The line that the window writes to standard error, without its line end, for a failed calculation's reason.
std::string failureDiagnostic(std::string_view reason);
// What the window and the page tell their user of it: "Cannot calculate: " and the reason.
std::string failureMessage(std::string_view reason);

#endif
