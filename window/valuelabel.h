// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef VALUELABEL_H
#define VALUELABEL_H

#include <QLabel>

class QContextMenuEvent;
class QPaintEvent;

// A result of the form: a number that the keyboard and the mouse can select and copy, with a ring in its own
// text colour while it has the focus, which every style and platform theme leaves to the widget for a label.
class ValueLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ValueLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    void copy();
    void selectAll();
};

#endif
