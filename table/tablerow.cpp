// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "tablerow.h"

#include "calculation.h"
#include "doubletext.h"
#include "quotedtext.h"
#include "productivity.h"

void appendField(std::string &csv, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        csv += text;
        return;
    }
    csv += '"';
    for (const char c : text) {
        if (c == '"')
            csv += '"';
        csv += c;
    }
    csv += '"';
}

std::optional<std::string> appendRow(std::string &csv, std::string_view entry)
{
    appendField(csv, entry);
    double x2;
    try {
        x2 = useLevel(readEntry(entry));
    } catch (const NotANumber &notANumber) {
        csv += ",,,\n";
        return notANumber.what();
    }
    csv += ',';
    appendValueText(csv, x2);
    Prediction prediction;
    try {
        prediction = predict(x2);
    } catch (const DivisionByZero &undefined) {
        csv += ",,\n";
        return "the entry " + quotedText(entry) + ": " + undefined.what();
    }
    csv += ',';
    appendValueText(csv, prediction.c_P);
    csv += ',';
    appendValueText(csv, prediction.new_P);
    csv += '\n';
    return std::nullopt;
}
