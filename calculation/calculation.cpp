// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "calculation.h"

#include "decimaltext.h"
#include "productivity.h"
#include "quotedtext.h"
#include "strictarithmetic.h"

NotANumber::NotANumber(std::string_view entry)
    : std::invalid_argument("the entry " + quotedText(entry) + " is not a number")
{
}

double readEntry(std::string_view entry)
{
    const std::optional<double> p = readNumber(entry);
    if (!p)
        throw NotANumber(entry);
    return *p;
}

std::string failureReason(const std::exception &failure)
{
    // The curve names no level itself, having no decimal text.
    if (const auto *undefined = dynamic_cast<const DivisionByZero *>(&failure))
        return std::string(undefined->what()) + " at opioid-use level " + valueText(undefined->level());
    return failure.what();
}

std::string failureDiagnostic(const std::exception &failure)
{
    return failureDiagnostic(failureReason(failure));
}

std::string failureDiagnostic(std::string_view reason)
{
    return "tavrenel: cannot calculate: " + std::string(reason);
}

double useLevel(double p)
{
    return base_x * (1 + p / 100);
}

Prediction predict(double x2)
{
    const double new_P = roundTwoDecimals(f(x2));
    // From the rounded prediction, so that the two shown values agree with each other.
    return {new_P, roundTwoDecimals(new_P - base_P)};
}

Calculation calculate(std::string_view entry)
{
    Calculation calculation;
    try {
        calculation.x2 = useLevel(readEntry(entry));
        calculation.prediction = predict(*calculation.x2);
    } catch (const NotANumber &failure) {
        calculation.failure = std::current_exception();
        calculation.reason = failureReason(failure);
    } catch (const DivisionByZero &failure) {
        calculation.failure = std::current_exception();
        calculation.reason = failureReason(failure);
    }
    return calculation;
}
