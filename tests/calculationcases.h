// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef CALCULATIONCASES_H
#define CALCULATIONCASES_H

// Entries and what Calculate shows for them, shared by every test of a program that calculates, so that the
// window and the table are held to the same numbers.
struct CalculationCase
{
    const char *name;
    const char *entry;
    const char *change;     // c_P as shown; nullptr where the calculation fails
    const char *prediction; // new_P as shown; nullptr where the calculation fails
    const char *failure;    // why it fails, as the diagnostic says after "cannot calculate: "; or nullptr
};

inline constexpr CalculationCase calculationCases[] = {
    {"start value", "0.0", "-2.54", "72.86", nullptr},
    {"+2", "+2", "-3.16", "72.24", nullptr},
    {"-1", "-1", "-2.22", "73.18", nullptr},
    {"no use", "-100", "31.78", "107.18", nullptr},
    {"doubled use", "100", "-31.19", "44.21", nullptr},
    {"300", "300", "-74.99", "0.41", nullptr},
    {"negative productivity", "1000", "-145.84", "-70.44", nullptr},
    {"rounds to zero from below", "302.26", "-75.4", "0.0", nullptr},
    {"blanks around", "  2  ", "-3.16", "72.24", nullptr},
    {"exponent", "2e0", "-3.16", "72.24", nullptr},
    {"fewest digits below 1e17", "-19700", "93032848559301470.0", "93032848559301550.0", nullptr},
    {"huge productivity", "-400000", "3.8584597040697775e+299", "3.8584597040697775e+299", nullptr},
    {"overflow", "-414000", "inf", "inf", nullptr},
    {"infinite entry", "1e400", "nan", "nan", nullptr},
    {"curve undefined", "246.90666721327142", nullptr, nullptr,
     "division by zero: the productivity curve is undefined at opioid-use level 177.2693069459817"},
    {"empty", "", nullptr, nullptr, "the entry \"\" is not a number"},
    {"percent sign", "2%", nullptr, nullptr, "the entry \"2%\" is not a number"},
    {"decimal comma", "2,5", nullptr, nullptr, "the entry \"2,5\" is not a number"},
    {"letters", "two", nullptr, nullptr, "the entry \"two\" is not a number"},
};

#endif
