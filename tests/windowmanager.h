// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef WINDOWMANAGER_H
#define WINDOWMANAGER_H

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

struct _XDisplay;

// Plays the part of a window manager on the X server named by DISPLAY: it watches top-level windows being
// mapped and asks them to close the way window managers do, with a WM_DELETE_WINDOW message.
class WindowManager
{
public:
    // On the X server named by DISPLAY, or by displayName where one is given.
    explicit WindowManager(const QByteArray &displayName = {});
    ~WindowManager();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    bool isConnected() const;
    // The first top-level window with this title mapped from now on, or 0 if none is within the timeout.
    unsigned long waitForMappedWindow(const QString &title, int timeoutMilliseconds);
    bool acceptsCloseRequests(unsigned long window);
    // The class half of the window's WM_CLASS, which desktops match against a launcher.
    QString windowClass(unsigned long window);
    void requestClose(unsigned long window);
    // The largest image in the window's _NET_WM_ICON, which task bars and window switchers show.
    QImage largestIcon(unsigned long window);
    // The first mapped top-level window there is, or 0.
    unsigned long anyMappedWindow();
    // Gives the window the keyboard focus and types Ctrl with the key, as from a real keyboard.
    void typeControlChord(unsigned long window, unsigned long keysym);
    // Gives window the keyboard focus, and waits until the server has done so.
    void focus(unsigned long window);

private:
    QString title(unsigned long window);
    // The items of a window's property of the given type and format, or none.
    template<typename Item>
    std::vector<Item> property(unsigned long window, const char *name, unsigned long type, int format);

    _XDisplay *display;
};

#endif
