// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef CSVREADER_H
#define CSVREADER_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads CSV strictly as RFC 4180 has it, each record ended by "\n": the records and their fields, or
// nothing where the text is not such CSV. Written apart from the writer, so that the two check each other.
inline std::optional<std::vector<std::vector<std::string>>> readCsv(std::string_view text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields;
    std::string field;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '"') {
            // A quoted field: anything up to a lone quote, a doubled quote standing for one.
            for (++at;; ++at) {
                if (at >= text.size())
                    return std::nullopt;
                if (text[at] == '"') {
                    if (at + 1 < text.size() && text[at + 1] == '"')
                        ++at;
                    else
                        break;
                }
                field += text[at];
            }
            ++at;
        } else {
            while (at < text.size() && text[at] != ',' && text[at] != '\n') {
                if (text[at] == '"' || text[at] == '\r')
                    return std::nullopt;
                field += text[at++];
            }
        }
        if (at >= text.size())
            return std::nullopt; // a record must end with its line end
        fields.push_back(std::move(field));
        field.clear();
        if (text[at++] == '\n') {
            records.push_back(std::move(fields));
            fields.clear();
        } else if (text[at - 1] != ',') {
            return std::nullopt;
        }
    }
    return records;
}

#endif
