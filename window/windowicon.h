// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef WINDOWICON_H
#define WINDOWICON_H

class QString;

// Gives every window of the program the icon that the desktop's icon theme has for `appId`, as the launcher
// shows it, or else the pictures built into the program's resources under :/icons, read only then.
void setWindowIconFor(const QString &appId);

#endif
