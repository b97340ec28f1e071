// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef STARTUPCHECK_H
#define STARTUPCHECK_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Why the window could not open, told in one line instead of Qt's fatal message and core dump. Apart from
// the toolkit, so that what each system gets can be checked on any of them.

// The kinds of system that find their display differently.
enum class System {
    FreeDesktop, // Linux and the BSDs: X11 through DISPLAY, Wayland through WAYLAND_DISPLAY
    Windows,
    MacOS,
};

// The system this program was built for.
System buildSystem();

// An environment variable's value, or nothing where it is unset.
using Environment = std::function<std::optional<std::string>(const char *name)>;

// The line to print before the toolkit starts, where it certainly cannot open a display; nothing where it
// should try. Only X11 and Wayland are named by variables: elsewhere the desktop is always there.
std::optional<std::string> missingDisplay(System system, const Environment &environment);

// The name of the platform plugin that one of Qt's messages says it could not find, or nothing.
std::optional<std::string> missingPlatformPlugin(std::string_view qtMessage);

// The line to print when Qt could not start its platform: a missing plugin, named with the Debian package
// that provides it where there is one, or else a display that could not be opened.
std::string startupFailure(System system, const std::optional<std::string> &missingPlugin);

#endif
