// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Reads doubles as 16 hexadecimal digits of their bits, one a line, and writes for each the bits of f(x), or
// "undefined" where f fails, and of e^x. Integers only in and out, so that the text is the same wherever the
// numbers are. A NaN is written as "nan": processors set its sign and payload each in their own way, and the
// program shows every NaN as "nan".
#include "binarystreams.h"
#include "bitcast.h"
#include "exponential.h"
#include "hexbits.h"
#include "productivity.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

void appendBits(std::string &out, double value)
{
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    appendHexBits(out, portable::bit_cast<std::uint64_t>(value));
}

} // namespace

int main()
{
    useBinaryStandardStreams();
    std::string out;
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        std::uint64_t bits = 0;
        std::from_chars(line, line + 16, bits, 16);
        const double x = portable::bit_cast<double>(bits);
        try {
            appendBits(out, f(x));
        } catch (const DivisionByZero &) {
            out += "undefined";
        }
        out += ' ';
        appendBits(out, exponential(x));
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdin) ? 0 : 1;
}
