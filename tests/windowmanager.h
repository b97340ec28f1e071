// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef WINDOWMANAGER_H
#define WINDOWMANAGER_H

#include <QString>

struct _XDisplay;

// Plays the part of a window manager on the X server named by DISPLAY: it watches top-level windows being
// mapped and asks them to close the way window managers do, with a WM_DELETE_WINDOW message.
class WindowManager
{
public:
    WindowManager();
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

private:
    QString title(unsigned long window);

    _XDisplay *display;
};

#endif
