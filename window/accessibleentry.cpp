// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "accessibleentry.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QTextLayout>

AccessibleEntry::AccessibleEntry(QLineEdit *entry)
    : QAccessibleWidget(entry, QAccessible::EditableText)
{
}

QAccessibleInterface *AccessibleEntry::create(const QString &className, QObject *object)
{
    auto *entry = qobject_cast<QLineEdit *>(object);
    return entry && className == u"QLineEdit" ? new AccessibleEntry(entry) : nullptr;
}

QLineEdit *AccessibleEntry::entry() const
{
    return static_cast<QLineEdit *>(widget());
}

void *AccessibleEntry::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleEntry::text(QAccessible::Text type) const
{
    return type == QAccessible::Value ? entry()->text() : QAccessibleWidget::text(type);
}

void AccessibleEntry::setText(QAccessible::Text type, const QString &text)
{
    if (type == QAccessible::Value)
        entry()->setText(text);
    else
        QAccessibleWidget::setText(type, text);
}

QAccessible::State AccessibleEntry::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = entry()->isReadOnly();
    state.editable = !entry()->isReadOnly();
    state.selectableText = true;
    return state;
}

void AccessibleEntry::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !entry()->hasSelectedText())
        return;
    *startOffset = entry()->selectionStart();
    *endOffset = *startOffset + entry()->selectionLength();
}

int AccessibleEntry::selectionCount() const
{
    return entry()->hasSelectedText() ? 1 : 0;
}

void AccessibleEntry::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void AccessibleEntry::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        entry()->deselect();
}

void AccessibleEntry::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        entry()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleEntry::cursorPosition() const
{
    return entry()->cursorPosition();
}

void AccessibleEntry::setCursorPosition(int position)
{
    entry()->setCursorPosition(position);
}

QString AccessibleEntry::text(int startOffset, int endOffset) const
{
    return startOffset > endOffset ? QString() : entry()->text().mid(startOffset, endOffset - startOffset);
}

// The offset -2 is the cursor's, as AT-SPI asks for it.
QString AccessibleEntry::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                          int *endOffset) const
{
    return QAccessibleTextInterface::textBeforeOffset(offset == -2 ? cursorPosition() : offset, boundaryType,
                                                      startOffset, endOffset);
}

QString AccessibleEntry::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                         int *endOffset) const
{
    return QAccessibleTextInterface::textAfterOffset(offset == -2 ? cursorPosition() : offset, boundaryType,
                                                     startOffset, endOffset);
}

QString AccessibleEntry::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                      int *endOffset) const
{
    return QAccessibleTextInterface::textAtOffset(offset == -2 ? cursorPosition() : offset, boundaryType,
                                                  startOffset, endOffset);
}

int AccessibleEntry::characterCount() const
{
    return int(entry()->text().size());
}

// The line edit says where it draws its cursor, whose rectangle is centred on the cursor's place in the text:
// from there, and the places of the cursor and the character in the text laid out in the entry's font, the
// character's place on the screen.
QRect AccessibleEntry::characterRect(int offset) const
{
    const QString text = entry()->displayText();
    if (offset < 0 || offset >= text.size())
        return QRect();
    QTextLayout layout(text, entry()->font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QRect cursor = entry()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const qreal origin = cursor.center().x() - line.cursorToX(entry()->cursorPosition());
    const QFontMetrics metrics(entry()->font());
    const QPoint topLeft(qRound(origin + line.cursorToX(offset)), cursor.top());
    return QRect(entry()->mapToGlobal(topLeft), QSize(metrics.horizontalAdvance(text.mid(offset, 1)), metrics.height()));
}

int AccessibleEntry::offsetAtPoint(const QPoint &point) const
{
    return entry()->cursorPositionAt(entry()->mapFromGlobal(point));
}

void AccessibleEntry::scrollToSubstring(int startIndex, int endIndex)
{
    entry()->setCursorPosition(endIndex);
    entry()->setCursorPosition(startIndex);
}

QString AccessibleEntry::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

void AccessibleEntry::deleteText(int startOffset, int endOffset)
{
    entry()->setSelection(startOffset, endOffset - startOffset);
    entry()->del();
}

void AccessibleEntry::insertText(int offset, const QString &text)
{
    entry()->setCursorPosition(offset);
    entry()->insert(text);
}

void AccessibleEntry::replaceText(int startOffset, int endOffset, const QString &text)
{
    entry()->setSelection(startOffset, endOffset - startOffset);
    entry()->insert(text);
}
