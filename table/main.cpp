// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "binarystreams.h"
#include "quotedtext.h"
#include "tablerow.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view help = R"(Usage: tavrenel-table [ENTRY...]
Computes each ENTRY, a percentage change in opioid use, as Tavrenel's Calculate button does, and writes
one CSV row for it: the entry, the opioid-use level, the change of labor productivity against 2017 and the
predicted labor productivity, both rounded to two decimals.
With no ENTRY, reads the entries from standard input, one per line.

      --help     display this help and exit
      --version  output version information and exit
      --         end the options: every argument after it is an entry

An ENTRY that looks like a negative number (-1, -2.5e1) is an entry, not an option.
An entry that is not a number, or at which the curve is undefined, gets its row with the results empty and
a line on standard error.

Exit status: 0 if every entry was calculated, 1 if any was not or the input could not be read or the table
not written, 2 for a usage error.
)";

constexpr std::string_view version = "tavrenel-table (Tavrenel) " TAVRENEL_VERSION R"(
Copyright (c) 2026 The Tavrenel developers
License MIT: <https://opensource.org/licenses/MIT>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
)";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "-1", "-.5" and "-2.5e1" are entries; "-x" and "--x" are options.
bool looksLikeNegativeNumber(std::string_view argument)
{
    return argument.size() > 1 && argument[0] == '-' && (isDigit(argument[1]) || argument[1] == '.');
}

// The rows go out in blocks, whenever the program is about to wait for more input, and at the end.
class Table
{
public:
    Table() { rows.append(tableHeader); }

    // Adds the entry's row; false, after one line on standard error, where it could not be calculated.
    bool add(std::string_view entry, const char *source, std::size_t number)
    {
        const std::optional<std::string> failure = appendRow(rows, entry);
        if (rows.size() >= 1 << 16)
            flush();
        if (!failure)
            return true;
        flush(); // the diagnostic follows the rows before it
        std::fprintf(stderr, "tavrenel-table: %s %zu: cannot calculate: %s\n", source, number, failure->c_str());
        return false;
    }

    void flush()
    {
        std::fwrite(rows.data(), 1, rows.size(), stdout);
        std::fflush(stdout);
        rows.clear();
    }

private:
    std::string rows;
};

} // namespace

int main(int argc, char *argv[])
{
    useBinaryStandardStreams();
    std::vector<std::pair<int, std::string_view>> entries; // with their places among the arguments
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-' || looksLikeNegativeNumber(argument)) {
            entries.emplace_back(i, argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            std::fwrite(help.data(), 1, help.size(), stdout);
            return 0;
        } else if (argument == "--version") {
            std::fwrite(version.data(), 1, version.size(), stdout);
            return 0;
        } else {
            std::fprintf(stderr, "tavrenel-table: unrecognized option %s\nTry 'tavrenel-table --help' for more "
                                 "information.\n", quotedText(argument).c_str());
            return 2;
        }
    }

    Table table;
    bool allCalculated = true;
    if (!entries.empty()) {
        for (const auto &[place, entry] : entries)
            allCalculated = table.add(entry, "argument", static_cast<std::size_t>(place)) && allCalculated;
    } else {
        std::ios::sync_with_stdio(false);
        std::string line;
        for (std::size_t number = 1; std::getline(std::cin, line); ++number) {
            allCalculated = table.add(line, "line", number) && allCalculated;
            if (std::cin.rdbuf()->in_avail() <= 0)
                table.flush();
        }
        if (std::cin.bad()) {
            std::fputs("tavrenel-table: cannot read standard input\n", stderr);
            allCalculated = false;
        }
    }
    // A table cut short is no table: say so, and do not end as if every entry were there.
    table.flush();
    if (std::ferror(stdout)) {
        std::fputs("tavrenel-table: cannot write the table to standard output\n", stderr);
        return 1;
    }
    return allCalculated ? 0 : 1;
}
