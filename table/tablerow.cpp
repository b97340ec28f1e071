// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "tablerow.h"

#include "calculation.h"
#include "decimaltext.h"
#include "quotedtext.h"

namespace {

// Appends text to csv as one field, quoted where it holds a comma, a quote or a line break.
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

} // namespace

std::optional<std::string> appendRow(std::string &csv, std::string_view entry)
{
    const Calculation calculation = calculate(entry);
    // The table is UTF-8 throughout, as analysts' tools read it; the diagnostic shows the bytes themselves.
    appendField(csv, wellFormedUtf8(entry));
    csv += ',';
    if (calculation.x2)
        appendValueText(csv, *calculation.x2);
    csv += ',';
    if (calculation.prediction)
        appendValueText(csv, calculation.prediction->c_P);
    csv += ',';
    if (calculation.prediction)
        appendValueText(csv, calculation.prediction->new_P);
    csv += '\n';
    if (calculation.prediction)
        return std::nullopt;
    // Where the level is known, the reason is the curve's, which does not name the entry.
    return calculation.x2 ? "the entry " + quotedText(entry) + ": " + calculation.reason : calculation.reason;
}
