// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "windowicon.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

void setWindowIconFor(const QString &appId)
{
    // With an empty fallback, fromTheme gives an empty icon wherever no theme has one that Qt can draw: run
    // from the build folder, or installed on a system without Qt's SVG plugin, where Qt passes over the
    // scalable icon in hicolor. Only then are the built-in pictures decoded.
    QIcon icon = QIcon::fromTheme(appId, QIcon());
    if (icon.isNull()) {
        for (const QFileInfo &picture : QDir(QStringLiteral(":/icons")).entryInfoList())
            icon.addFile(picture.filePath());
    }
    QApplication::setWindowIcon(icon);
}
