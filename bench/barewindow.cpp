// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// The reference for start-up time and memory: the least a Qt Widgets window can be, a titled window with
// one label and the program's icon, set as the program sets it and at the same point, built with the same
// toolchain and flags as the program.
#include "windowicon.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Bare window"), &window));
    window.show();
    QTimer::singleShot(0, &application, [] { setWindowIconFor(QStringLiteral(TAVRENEL_APP_ID)); });
    return application.exec();
}
