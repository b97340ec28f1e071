// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// The page's Calculate, for its script: the window's calculation, and the texts that the window shows or
// writes to standard error, as C functions of the module.
#include "calculation.h"
#include "doubletext.h"
#include "productivity.h"

#include <emscripten/emscripten.h>

#include <string>

namespace {

// The texts of the latest calculation, kept for the script to read.
std::string c_P, new_P, diagnostic;

} // namespace

extern "C" {

// What a press of Calculate did.
enum Outcome { Calculated = 0, NotANumberEntered = 1, CurveUndefined = 2 };

// Calculates from the entry's text as the window's Calculate does. Where it fails, the texts of the values
// stay as they were, and the diagnostic says why.
EMSCRIPTEN_KEEPALIVE int calculate(const char *entry)
{
    double x2;
    try {
        x2 = useLevel(readEntry(entry));
    } catch (const NotANumber &failure) {
        diagnostic = failureDiagnostic(failure);
        return NotANumberEntered;
    }
    try {
        const Prediction prediction = predict(x2);
        c_P = valueText(prediction.c_P);
        new_P = valueText(prediction.new_P);
        return Calculated;
    } catch (const DivisionByZero &failure) {
        diagnostic = failureDiagnostic(failure);
        return CurveUndefined;
    }
}

EMSCRIPTEN_KEEPALIVE const char *c_PText()
{
    return c_P.c_str();
}

EMSCRIPTEN_KEEPALIVE const char *new_PText()
{
    return new_P.c_str();
}

EMSCRIPTEN_KEEPALIVE const char *diagnosticText()
{
    return diagnostic.c_str();
}

} // extern "C"
