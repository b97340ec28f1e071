// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "projapp.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

bool isSet(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && *value;
}

QtMessageHandler qtMessageHandler = nullptr;

// Qt reports a display it cannot open as a fatal error and then aborts with a core dump; end plainly instead.
void exitOnFatalStartupError(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    qtMessageHandler(type, context, message);
    if (type == QtFatalMsg) {
        std::fputs("tavrenel: needs a graphical display, but could not open one\n", stderr);
        std::_Exit(1);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM")) {
        std::fputs("tavrenel: needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY is set\n", stderr);
        return 1;
    }

    // The window's class and the desktop file name tie the window to its launcher and icon.
    QApplication::setApplicationName(QStringLiteral(TAVRENEL_APP_ID));
    QApplication::setDesktopFileName(QStringLiteral(TAVRENEL_APP_ID));
    qtMessageHandler = qInstallMessageHandler(exitOnFatalStartupError);
    QApplication application(argc, argv);
    qInstallMessageHandler(qtMessageHandler);

    QWidget root;
    Projapp projapp(&root);
    root.show();
    return application.exec();
}
