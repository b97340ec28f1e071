// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Renders the calculator window after one calculation to a PNG file, for the documentation: in the
// desktop's colours, or with "dark" in those of a dark colour scheme.
#include "projapp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const bool dark = argc == 3 && qstrcmp(argv[2], "dark") == 0;
    if (argc != 2 && !dark) {
        std::fputs("usage: screenshot OUTPUT.png [dark]\n", stderr);
        return 2;
    }
    if (dark) {
        QPalette palette;
        for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            palette.setColor(role, QColor(0x32, 0x32, 0x32));
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, Qt::white);
        QApplication::setPalette(palette);
    }

    QWidget root;
    Projapp projapp(&root);
    root.show();
    if (!QTest::qWaitForWindowExposed(&root))
        return 1;

    auto *entry = root.findChild<QLineEdit *>();
    entry->clear();
    QTest::keyClicks(entry, QStringLiteral("+2"));
    QTest::mouseClick(root.findChild<QPushButton *>(), Qt::LeftButton);
    QTest::qWait(200); // the result rows are shown and laid out from the event loop
    return root.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
