// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// The page's Calculate, for its script: the window's calculation, and the texts that the window shows, tells
// assistive technology or writes to standard error, as C functions of the module.
#include "calculation.h"
#include "decimaltext.h"

#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

namespace {

// The texts of the latest calculation, kept for the script to read.
std::string c_P, new_P, failure, diagnostic;

} // namespace

extern "C" {

// What a press of Calculate did, for the script: it asks for each by name (outcomeNamed), so that it keeps no
// copy of these numbers.
enum Outcome { Calculated = 0, NotANumberEntered = 1, CurveUndefined = 2 };

EMSCRIPTEN_KEEPALIVE int outcomeNamed(const char *name)
{
    const std::string_view named(name);
    return named == "calculated" ? Calculated
        : named == "not a number" ? NotANumberEntered
        : named == "curve undefined" ? CurveUndefined
                                     : -1;
}

// Calculates from the entry's text as the window's Calculate does. Where it fails, the texts of the values
// stay as they were, and the failure's message and diagnostic say why.
EMSCRIPTEN_KEEPALIVE int calculate(const char *entry)
{
    const Calculation calculation = ::calculate(std::string_view(entry));
    if (!calculation.prediction) {
        failure = failureMessage(calculation.reason);
        diagnostic = failureDiagnostic(calculation.reason);
        return calculation.x2 ? CurveUndefined : NotANumberEntered;
    }
    c_P = valueText(calculation.prediction->c_P);
    new_P = valueText(calculation.prediction->new_P);
    return Calculated;
}

EMSCRIPTEN_KEEPALIVE const char *c_PText()
{
    return c_P.c_str();
}

EMSCRIPTEN_KEEPALIVE const char *new_PText()
{
    return new_P.c_str();
}

EMSCRIPTEN_KEEPALIVE const char *failureText()
{
    return failure.c_str();
}

EMSCRIPTEN_KEEPALIVE const char *diagnosticText()
{
    return diagnostic.c_str();
}

} // extern "C"
