// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "accessiblecontainer.h"

#include <QAbstractScrollArea>
#include <QVariant>

namespace {

const char *const roleProperty = "accessibleRole";
const char *const leftOutProperty = "accessibleLeftOut";

void collectChildren(const QWidget *container, QList<QWidget *> &children)
{
    for (QObject *object : container->children()) {
        auto *widget = qobject_cast<QWidget *>(object);
        if (!widget || widget->isWindow() || widget->property(leftOutProperty).toBool())
            continue;
        if (const auto *scrollArea = qobject_cast<const QAbstractScrollArea *>(widget))
            collectChildren(scrollArea->viewport(), children);
        else
            children.append(widget);
    }
}

// The scroll area that a widget's parent, its viewport, belongs to.
QWidget *scrollAreaAbove(const QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    auto *scrollArea = parent ? qobject_cast<QAbstractScrollArea *>(parent->parentWidget()) : nullptr;
    return scrollArea && scrollArea->viewport() == parent ? scrollArea : nullptr;
}

} // namespace

AccessibleContainer::AccessibleContainer(QWidget *widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
{
}

void AccessibleContainer::setRole(QWidget *widget, QAccessible::Role role)
{
    widget->setProperty(roleProperty, int(role));
    // Qt makes a widget's interface as it creates the widget while assistive technology listens; such a one,
    // made before the role was given, goes, so that the next query makes this one.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<AccessibleContainer *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void AccessibleContainer::leaveOut(QWidget *widget)
{
    widget->setProperty(leftOutProperty, true);
}

QAccessibleInterface *AccessibleContainer::parent() const
{
    if (QWidget *scrollArea = widget()->isWindow() ? nullptr : scrollAreaAbove(widget()))
        return QAccessible::queryAccessibleInterface(scrollArea->parentWidget());
    return QAccessibleWidget::parent();
}

int AccessibleContainer::childCount() const
{
    return int(children().size());
}

QAccessibleInterface *AccessibleContainer::child(int index) const
{
    const QList<QWidget *> widgets = children();
    return index >= 0 && index < widgets.size() ? QAccessible::queryAccessibleInterface(widgets.at(index)) : nullptr;
}

int AccessibleContainer::indexOfChild(const QAccessibleInterface *child) const
{
    return child ? int(children().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
}

QList<QWidget *> AccessibleContainer::children() const
{
    QList<QWidget *> widgets;
    collectChildren(widget(), widgets);
    return widgets;
}

QAccessibleInterface *AccessibleContainer::create(const QString &, QObject *object)
{
    const QVariant role = object ? object->property(roleProperty) : QVariant();
    if (!role.isValid() || !object->isWidgetType())
        return nullptr;
    return new AccessibleContainer(static_cast<QWidget *>(object), QAccessible::Role(role.toInt()));
}
