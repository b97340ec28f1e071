// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "valuelabel.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace {

// The ring's width, and the space between it and the text; the label keeps room for both whether it has the
// focus or not, so that taking the focus moves nothing.
constexpr int ringWidth = 2;
constexpr int ringGap = 1;

} // namespace

ValueLabel::ValueLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus); // Tab reaches it, so the keyboard alone can copy the number
    setContentsMargins(ringWidth + ringGap, ringWidth + ringGap, ringWidth + ringGap, ringWidth + ringGap);
}

// The text colour is readable on the window at 4.5:1 (see textcolour.h), so the ring is at least that too.
void ValueLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    const QColor colour = palette().color(QPalette::WindowText);
    painter.fillRect(0, 0, width(), ringWidth, colour);
    painter.fillRect(0, height() - ringWidth, width(), ringWidth, colour);
    painter.fillRect(0, 0, ringWidth, height(), colour);
    painter.fillRect(width() - ringWidth, 0, ringWidth, height(), colour);
}

// The entry's menu, less what changes text: Copy takes the selection, or the whole value where none is selected.
void ValueLabel::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copyAction = menu.addAction(tr("&Copy"), this, &ValueLabel::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(!text().isEmpty());
    QAction *selectAllAction = menu.addAction(tr("Select All"), this, &ValueLabel::selectAll);
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setEnabled(!text().isEmpty());
    menu.exec(event->globalPos());
}

void ValueLabel::copy()
{
    QApplication::clipboard()->setText(hasSelectedText() ? selectedText() : text());
}

void ValueLabel::selectAll()
{
    setSelection(0, int(text().size()));
}

#include "moc_valuelabel.cpp"
