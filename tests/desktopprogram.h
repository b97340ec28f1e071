// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef DESKTOPPROGRAM_H
#define DESKTOPPROGRAM_H

#include <QProcess>

// Starts the built program, or a copy of it at path, as a desktop starts it: the display from the environment,
// the platform Qt's own choice. What it says on standard error shows in the test's output.
inline void startAsOnADesktop(QProcess &program,
                              QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
                              const QString &path = QStringLiteral(TAVRENEL_PATH))
{
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(path, {});
}

#endif
