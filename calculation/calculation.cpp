// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "calculation.h"

#include "decimaltext.h"
#include "productivity.h"
#include "quotedtext.h"
#include "strictarithmetic.h"

double useLevel(double p)
{
    return base_x * (1 + p / 100);
}

Calculation calculate(std::string_view entry)
{
    Calculation calculation;
    const std::optional<double> p = readNumber(entry);
    if (!p) {
        calculation.reason = "the entry " + quotedText(entry) + " is not a number";
        return calculation;
    }
    calculation.x2 = useLevel(*p);
    try {
        const double new_P = roundTwoDecimals(f(*calculation.x2));
        // From the rounded prediction, so that the two shown values agree with each other.
        calculation.prediction = Prediction{new_P, roundTwoDecimals(new_P - base_P)};
    } catch (const DivisionByZero &undefined) {
        // The curve names no level itself, having no decimal text.
        calculation.reason = std::string(undefined.what()) + " at opioid-use level " + valueText(undefined.level());
    }
    return calculation;
}

std::string failureDiagnostic(std::string_view reason)
{
    return "tavrenel: cannot calculate: " + std::string(reason);
}

std::string failureMessage(std::string_view reason)
{
    return "Cannot calculate: " + std::string(reason);
}
