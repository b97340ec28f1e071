// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "productivity.h"

#include "exponential.h"
#include "strictarithmetic.h"

// Every step below is one IEEE double operation in a fixed order, so that results agree to the last bit
// with any other evaluation of the same steps. Contracting steps into fused multiply-adds or reassociating
// them would change the last bits; so would a platform's exp, whose last bits differ from system to system.

DivisionByZero::DivisionByZero(double x)
    : std::domain_error("division by zero: the productivity curve is undefined")
    , x(x)
{
}

double DivisionByZero::level() const
{
    return x;
}

double f(double x)
{
    const double u = 0.27458408 * x;
    const double b = (u / 82) + (-0.59360158);
    if (b == 0)
        throw DivisionByZero(x);
    // (-0.27458408 * x) / b equals -(u / b) exactly, so the ratio is computed once.
    const double ratio = u / b;
    const double first = -ratio;
    const double inner = 59.2 + ratio;
    const double e = exponential(-b);
    return first + (inner * e);
}
