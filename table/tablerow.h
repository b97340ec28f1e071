// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef TABLEROW_H
#define TABLEROW_H

#include <optional>
#include <string>
#include <string_view>

// The rows of tavrenel-table: one entry each, computed as the window's Calculate computes it, as CSV
// (RFC 4180, "\n" line ends).

inline constexpr std::string_view tableHeader =
    "entry,opioid_use_level,productivity_change_vs_2017,labor_productivity\n";

// Appends the row of one entry to csv: the entry as given (each byte of it that is not UTF-8 replaced by
// U+FFFD), the use level x2, and c_P and new_P as the window shows them. Where the entry does not read as a
// number, or the curve is undefined at its level, the fields that could not be computed stay empty and the
// reason is returned.
std::optional<std::string> appendRow(std::string &csv, std::string_view entry);

#endif
