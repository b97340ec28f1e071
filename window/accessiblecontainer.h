// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef ACCESSIBLECONTAINER_H
#define ACCESSIBLECONTAINER_H

#include <QAccessibleWidget>
#include <QList>

class QObject;
class QString;

// A widget as a screen reader should meet it, in the role given to it with setRole. Between the window and the
// form lie the scroll area and its viewport, which mean nothing to a listener: the viewport's children stand in
// their place, and the scroll bars are left out. So are the widgets given to leaveOut, the form's blank lines.
class AccessibleContainer : public QAccessibleWidget
{
public:
    AccessibleContainer(QWidget *widget, QAccessible::Role role);

    static void setRole(QWidget *widget, QAccessible::Role role);
    static void leaveOut(QWidget *widget);

    QAccessibleInterface *parent() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

    // For QAccessible::installFactory: an AccessibleContainer for each widget given a role.
    static QAccessibleInterface *create(const QString &className, QObject *object);

private:
    QList<QWidget *> children() const;
};

#endif
