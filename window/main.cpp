// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "projapp.h"
#include "startupcheck.h"
#include "windowicon.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::optional<std::string> environmentVariable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

QtMessageHandler qtMessageHandler = nullptr;
std::optional<std::string> missingPlugin;

// Qt reports a platform it cannot start as a fatal error and then aborts with a core dump; say why in one
// line and end plainly instead. Its warnings before that name a platform plugin it could not find.
void exitOnFatalStartupError(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        if (!missingPlugin)
            missingPlugin = missingPlatformPlugin(message.toStdString());
        qtMessageHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", startupFailure(buildSystem(), missingPlugin).c_str());
    std::_Exit(1);
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<std::string> message = missingDisplay(buildSystem(), environmentVariable)) {
        std::fprintf(stderr, "%s\n", message->c_str());
        return 1;
    }

    // The window's class and the desktop file name tie the window to its launcher and icon.
    QApplication::setApplicationName(QStringLiteral(TAVRENEL_APP_ID));
    QApplication::setDesktopFileName(QStringLiteral(TAVRENEL_APP_ID));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Standard error is for the diagnostics of failed calculations. Qt 6.8 (Debian 13) sends a text event for
    // every change of a selectable label's text, the values', yet gives a label no text interface, and then
    // its AT-SPI bridge warns "Received text event for invalid interface." for each while assistive
    // technology listens: a fault of Qt's own, which a bare QLabel shows too.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.accessibility.atspi.warning=false"));
#endif
    qtMessageHandler = qInstallMessageHandler(exitOnFatalStartupError);
    QApplication application(argc, argv);
    qInstallMessageHandler(qtMessageHandler);

    QWidget root;
    Projapp projapp(&root);
    root.show();
    // Finding the icon takes longer than showing the window; the window manager takes it when it comes.
    QTimer::singleShot(0, &application, [] { setWindowIconFor(QStringLiteral(TAVRENEL_APP_ID)); });
    const int status = application.exec();
    // Qt's Wayland client can wait for ever, at times, for its event thread while it closes the connection:
    // seen with Qt 6.4 (Debian 12) and 6.8 (Debian 13). Nothing is left to save, so the program ends
    // without that.
    if (QGuiApplication::platformName() == u"wayland") {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
