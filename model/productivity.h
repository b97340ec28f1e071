// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef PRODUCTIVITY_H
#define PRODUCTIVITY_H

#include <stdexcept>

// Raised by f when its exponent term is exactly zero, the one level at which the curve divides by zero.
class DivisionByZero : public std::domain_error
{
public:
    explicit DivisionByZero(double x);
    // The opioid-use level at which the curve is undefined.
    double level() const;

private:
    double x;
};

// Predicted labor productivity in dollars per hour at opioid-use level x (in the unit of the 51.1 baseline),
// not rounded. Infinite or NaN x gives NaN; a level so low that the exponential overflows gives +infinity.
double f(double x);

#endif
