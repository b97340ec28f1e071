// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "themeicon.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

namespace {

// Splits a comma-separated list of index.theme, without blanks.
std::vector<std::string> listOf(std::string_view value)
{
    std::vector<std::string> items;
    while (!value.empty()) {
        const std::size_t comma = std::min(value.find(','), value.size());
        std::string_view item = value.substr(0, comma);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\r'))
            item.remove_suffix(1);
        if (!item.empty())
            items.emplace_back(item);
        value.remove_prefix(std::min(comma + 1, value.size()));
    }
    return items;
}

// What the [Icon Theme] group of a theme's index.theme says: its directories and the themes it inherits.
struct ThemeIndex
{
    std::vector<std::string> directories;
    std::vector<std::string> inherits;
};

// C's files rather than C++ streams or std::filesystem: the window uses them already, and the first use of
// the others brings in code that adds a few hundred kilobytes to the program's memory.
// A deleter of our own: a pointer to fclose would carry glibc's attributes on its declaration into the type,
// which GCC 14 warns that it drops.
struct CloseFile
{
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

File open(const std::string &path)
{
    return File(std::fopen(path.c_str(), "rb"));
}

bool isFile(const std::string &path)
{
    return open(path) != nullptr;
}

// The next line of file without its line end; false at the end.
bool readLine(std::FILE *file, std::string &line)
{
    line.clear();
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, file)) {
        line += chunk;
        if (line.back() == '\n') {
            line.pop_back();
            return true;
        }
    }
    return !line.empty();
}

bool readIndex(const std::string &path, ThemeIndex &index)
{
    const File file = open(path);
    if (!file)
        return false;
    bool inThemeGroup = false;
    for (std::string line; readLine(file.get(), line);) {
        if (line.starts_with('[')) {
            inThemeGroup = line.starts_with("[Icon Theme]");
            continue;
        }
        const std::string_view text = line;
        if (!inThemeGroup)
            continue;
        if (text.starts_with("Directories=") || text.starts_with("ScaledDirectories=")) {
            for (std::string &directory : listOf(text.substr(text.find('=') + 1)))
                index.directories.push_back(std::move(directory));
        } else if (text.starts_with("Inherits=")) {
            index.inherits = listOf(text.substr(text.find('=') + 1));
        }
    }
    return true;
}

} // namespace

ThemeIconFiles findThemeIcon(std::string_view name, std::string_view theme,
                             const std::vector<std::string> &searchPaths)
{
    std::vector<std::string> chain{std::string(theme)};
    std::set<std::string> visited;
    for (std::size_t next = 0; next < chain.size() || !visited.contains("hicolor"); ++next) {
        // hicolor ends every chain, as the fallback of all themes.
        if (next == chain.size())
            chain.emplace_back("hicolor");
        const std::string current = chain[next];
        if (current.empty() || !visited.insert(current).second)
            continue;

        // The first index.theme of the theme says where its icons are, below every search path: an
        // installation in a user's folder has the icon but not the index.
        ThemeIndex index;
        if (std::none_of(searchPaths.begin(), searchPaths.end(), [&](const std::string &base) {
                return readIndex(base + '/' + current + "/index.theme", index);
            })) {
            continue;
        }
        // The parents come next, each with its own parents before the next parent.
        chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(next) + 1, index.inherits.begin(),
                     index.inherits.end());

        ThemeIconFiles found{current, {}, {}};
        for (const std::string &base : searchPaths) {
            for (const std::string &directory : index.directories) {
                const std::string stem = base + '/' + current + '/' + directory + '/' + std::string(name);
                if (isFile(stem + ".png"))
                    found.bitmaps.push_back(stem + ".png");
                else if (found.scalable.empty() && isFile(stem + ".svg"))
                    found.scalable = stem + ".svg";
            }
        }
        if (!found.bitmaps.empty() || !found.scalable.empty())
            return found;
    }
    return {};
}
