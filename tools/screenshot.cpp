// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Renders the calculator window after one calculation to a PNG file, for the documentation.
#include "projapp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: screenshot OUTPUT.png\n", stderr);
        return 2;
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
