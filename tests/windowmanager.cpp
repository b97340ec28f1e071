// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "windowmanager.h"

#include <QDeadlineTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

WindowManager::WindowManager()
    : display(XOpenDisplay(nullptr))
{
    if (display) {
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, False);
    }
}

WindowManager::~WindowManager()
{
    if (display)
        XCloseDisplay(display);
}

bool WindowManager::isConnected() const
{
    return display != nullptr;
}

unsigned long WindowManager::waitForMappedWindow(const QString &wanted, int timeoutMilliseconds)
{
    const QDeadlineTimer deadline(timeoutMilliseconds);
    while (!deadline.hasExpired()) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect && title(event.xmap.window) == wanted)
                return event.xmap.window;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(deadline.remainingTime()));
    }
    return 0;
}

bool WindowManager::acceptsCloseRequests(unsigned long window)
{
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom *protocols = nullptr;
    int count = 0;
    bool accepts = false;
    if (XGetWMProtocols(display, window, &protocols, &count)) {
        for (int i = 0; i < count; ++i)
            accepts = accepts || protocols[i] == deleteWindow;
        XFree(protocols);
    }
    return accepts;
}

QString WindowManager::windowClass(unsigned long window)
{
    XClassHint hint{};
    QString text;
    if (XGetClassHint(display, window, &hint)) {
        text = QString::fromLocal8Bit(hint.res_class);
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return text;
}

void WindowManager::requestClose(unsigned long window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

QString WindowManager::title(unsigned long window)
{
    Atom type;
    int format;
    unsigned long length;
    unsigned long remaining;
    unsigned char *data = nullptr;
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    QString text;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &length, &remaining,
                           &data) == Success && data) {
        if (type == utf8 && format == 8)
            text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(length));
        XFree(data);
    }
    return text;
}
