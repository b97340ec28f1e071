// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "windowmanager.h"

#include <QDeadlineTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>

#include <vector>

WindowManager::WindowManager(const QByteArray &displayName)
    : display(XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData()))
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

QImage WindowManager::largestIcon(unsigned long window)
{
    // Images one after another, each its width and height and then its pixels, 0xAARRGGBB; Xlib hands 32-bit
    // items over as longs.
    const std::vector<unsigned long> items = property<unsigned long>(window, "_NET_WM_ICON", XA_CARDINAL, 32);
    std::size_t largest = 0;
    for (std::size_t at = 0; at + 2 <= items.size(); at += 2 + items[at] * items[at + 1]) {
        if (items[at] * items[at + 1] > items[largest] * items[largest + 1])
            largest = at;
    }
    if (items.size() < 2 || items.size() < largest + 2 + items[largest] * items[largest + 1])
        return {};
    const int width = static_cast<int>(items[largest]);
    const int height = static_cast<int>(items[largest + 1]);
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, static_cast<QRgb>(items[largest + 2 + static_cast<std::size_t>(y * width + x)]));
    }
    return image;
}

unsigned long WindowManager::anyMappedWindow()
{
    Window root;
    Window parent;
    Window *children = nullptr;
    unsigned int count = 0;
    unsigned long found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                found = children[i];
        }
        XFree(children);
    }
    return found;
}

void WindowManager::focus(unsigned long window)
{
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

void WindowManager::typeControlChord(unsigned long window, unsigned long keysym)
{
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode key = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    XFlush(display);
}

QString WindowManager::title(unsigned long window)
{
    const std::vector<char> text =
        property<char>(window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False), 8);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template<typename Item>
std::vector<Item> WindowManager::property(unsigned long window, const char *name, unsigned long type, int format)
{
    Atom actualType;
    int actualFormat;
    unsigned long length;
    unsigned long remaining;
    unsigned char *data = nullptr;
    std::vector<Item> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 24, False, type, &actualType,
                           &actualFormat, &length, &remaining, &data) == Success && data) {
        if (actualType == type && actualFormat == format) {
            const auto *first = reinterpret_cast<const Item *>(data);
            items.assign(first, first + length);
        }
        XFree(data);
    }
    return items;
}
