// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "startupcheck.h"

#include "quotedtext.h"

namespace {

bool isSet(const Environment &environment, const char *name)
{
    const std::optional<std::string> value = environment(name);
    return value && !value->empty();
}

} // namespace

System buildSystem()
{
#if defined(_WIN32)
    return System::Windows;
#elif defined(__APPLE__)
    return System::MacOS;
#else
    return System::FreeDesktop;
#endif
}

std::optional<std::string> missingDisplay(System system, const Environment &environment)
{
    if (system != System::FreeDesktop || isSet(environment, "DISPLAY") || isSet(environment, "WAYLAND_DISPLAY")
        || isSet(environment, "QT_QPA_PLATFORM"))
        return std::nullopt;
    return "tavrenel: needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY is set";
}

std::optional<std::string> missingPlatformPlugin(std::string_view qtMessage)
{
    constexpr std::string_view notFound = "Could not find the Qt platform plugin \"";
    const std::size_t start = qtMessage.find(notFound);
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = qtMessage.substr(start + notFound.size());
    const std::size_t end = name.find('"');
    if (end == std::string_view::npos)
        return std::nullopt;
    return std::string(name.substr(0, end));
}

std::string startupFailure(System system, const std::optional<std::string> &missingPlugin)
{
    if (!missingPlugin)
        return "tavrenel: needs a graphical display, but could not open one";
    if (system == System::FreeDesktop && *missingPlugin == "wayland") {
        return "tavrenel: cannot open the Wayland display: Qt's Wayland platform plugin is missing; install the "
               "Debian package qt6-wayland, or set DISPLAY to use X11";
    }
    if (system == System::FreeDesktop && *missingPlugin == "xcb") {
        return "tavrenel: cannot open the X11 display: Qt's X11 platform plugin is missing; install the Debian "
               "package libqt6gui6";
    }
    return "tavrenel: cannot open a display: Qt's platform plugin " + quotedText(*missingPlugin) + " is missing";
}
