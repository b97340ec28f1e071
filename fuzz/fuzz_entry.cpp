// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Arbitrary entry text through everything the Calculate button does apart from the widgets: reading, the
// use level, the curve, rounding and the text of both values. Checks what the user relies on, not only
// that nothing crashes.
#include "calculation.h"
#include "decimaltext.h"
#include "quotedtext.h"
#include "csvreader.h"
#include "productivity.h"
#include "tablerow.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

namespace {

std::string entry;

void require(bool holds, const char *invariant)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\nentry: %s\n", invariant, quotedText(entry).c_str());
        std::abort();
    }
}

bool sameDouble(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The entry's grammar as a state machine, written apart from the reader so that the two check each other
// (a regular expression would do, but std::regex is too slow on long entries for fuzzing).
bool matchesGrammar(std::string_view text)
{
    enum State { LeadingBlanks, Sign, IntegerDigits, BarePoint, Fraction, ExponentMark, ExponentSign,
                 ExponentDigits, TrailingBlanks, Rejected };
    State state = LeadingBlanks;
    for (const char c : text) {
        const bool blank = c == ' ' || (c >= '\t' && c <= '\r');
        const bool digit = c >= '0' && c <= '9';
        const bool sign = c == '+' || c == '-';
        const bool exponent = c == 'e' || c == 'E';
        switch (state) {
        case LeadingBlanks:
            state = blank ? LeadingBlanks : sign ? Sign : digit ? IntegerDigits : c == '.' ? BarePoint : Rejected;
            break;
        case Sign:
            state = digit ? IntegerDigits : c == '.' ? BarePoint : Rejected;
            break;
        case IntegerDigits:
            state = digit ? IntegerDigits : c == '.' ? Fraction : exponent ? ExponentMark : blank ? TrailingBlanks : Rejected;
            break;
        case BarePoint:
            state = digit ? Fraction : Rejected;
            break;
        case Fraction:
            state = digit ? Fraction : exponent ? ExponentMark : blank ? TrailingBlanks : Rejected;
            break;
        case ExponentMark:
            state = sign ? ExponentSign : digit ? ExponentDigits : Rejected;
            break;
        case ExponentSign:
            state = digit ? ExponentDigits : Rejected;
            break;
        case ExponentDigits:
            state = digit ? ExponentDigits : blank ? TrailingBlanks : Rejected;
            break;
        case TrailingBlanks:
            state = blank ? TrailingBlanks : Rejected;
            break;
        case Rejected:
            return false;
        }
    }
    return state == IntegerDigits || state == Fraction || state == ExponentDigits || state == TrailingBlanks;
}

// A shown value: digits with one point and at most two decimals, the scientific form from 1e17 on, or one of
// the words for infinity and NaN; reading it back gives the value itself (zero of either sign shows "0.0").
void checkShown(double value, double unrounded)
{
    static const std::regex plain(R"(-?[0-9]+\.[0-9]{1,2})");
    static const std::regex scientific(R"(-?[1-9](\.[0-9]+)?e\+[0-9]{2,3})");
    const std::string text = valueText(value);

    if (std::isnan(value)) {
        require(text == "nan", "NaN shows as nan");
        return;
    }
    if (std::isinf(value)) {
        require(text == (value > 0 ? "inf" : "-inf"), "an infinity shows as inf or -inf");
        return;
    }
    require(std::regex_match(text, std::fabs(value) < 1e17 ? plain : scientific), "the text has the documented form");
    const double readBack = std::strtod(text.c_str(), nullptr);
    require(value == 0 ? text == "0.0" : sameDouble(readBack, value), "the text reads back as the value");

    if (value != 0 && std::fabs(value) < 1e17) {
        // The nearest text with one significant digit fewer, correctly rounded by the C library, must not
        // read back as the value; if it does not, no text with fewer digits does.
        const std::size_t first = text.find_first_not_of("-0.");
        const std::size_t last = text.find_last_not_of("0.");
        int digits = 0;
        for (std::size_t i = first; i <= last; ++i)
            digits += text[i] != '.';
        if (digits > 1) {
            char shorter[64];
            std::snprintf(shorter, sizeof shorter, "%.*e", digits - 2, value);
            require(!sameDouble(std::strtod(shorter, nullptr), value), "the text has the fewest significant digits");
        }
    }

    require(sameDouble(roundTwoDecimals(value), value), "a rounded value is its own rounding");
    require(std::fabs(unrounded - value) <= 0.005 + std::fabs(unrounded) * 0x1p-52,
            "rounding moves a value by at most half a hundredth");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    entry.assign(reinterpret_cast<const char *>(data), size);

    // The entry's row in tavrenel-table: always one CSV record of four fields, the first the entry itself.
    std::string row;
    const bool rowFailed = appendRow(row, entry).has_value();
    const auto records = readCsv(row);
    require(records && records->size() == 1 && records->front().size() == 4, "a row is one record of four fields");
    const std::vector<std::string> &fields = records->front();
    require(fields[0] == wellFormedUtf8(entry), "the entry field reads back as the entry, in UTF-8");

    const std::optional<double> p = readNumber(entry);
    require(p.has_value() == matchesGrammar(entry), "an entry is rejected exactly when the grammar rejects it");
    if (!p) {
        require(rowFailed, "a row fails where Calculate does");
        const std::string diagnostic = calculate(entry).reason;
        require(diagnostic.size() <= 320, "the diagnostic has a bounded length");
        for (const unsigned char c : diagnostic)
            require(c >= 0x20 && c != 0x7f, "the diagnostic has no control characters");
        return 0;
    }
    // The C library reads the same grammar with correct rounding, also beyond the range of double.
    require(sameDouble(*p, std::strtod(entry.c_str(), nullptr)), "the entry reads as the nearest double");

    const double x2 = useLevel(*p);
    double productivity;
    try {
        productivity = f(x2);
    } catch (const DivisionByZero &) {
        require(rowFailed, "a row fails where Calculate does");
        return 0; // the curve is undefined here; the window keeps its earlier values
    }
    require(!rowFailed, "a row fails only where Calculate does");
    const double new_P = roundTwoDecimals(productivity);
    const double c_P = roundTwoDecimals(new_P - base_P);
    checkShown(new_P, productivity);
    checkShown(c_P, new_P - base_P);
    require(fields[1] == valueText(x2) && fields[2] == valueText(c_P) && fields[3] == valueText(new_P),
            "the row holds the level and the values as the window shows them");
    return 0;
}
