// SPDX-License-Identifier: GPL-3.0-or-later
// The accessible interfaces of the window's links and busy wheel.

#include "desktop/window/AccessibleRoles.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

namespace
{

// The kind of control, kept on the control itself for the factory to find.
const char* const RoleProperty = "filmstashAccessibleRole";
const char* const LinkRole = "link";
const char* const BusyRole = "busy";

class AccessibleLink : public QAccessibleWidget
{
public:
    explicit AccessibleLink(QWidget* control) : QAccessibleWidget(control, QAccessible::Link) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    // The name says where the link leads; what the label shows, when it is not that, is its
    // description.
    QString text(QAccessible::Text kind) const override
    {
        // Not the help tag ("Cliquer pour…"), which the standard interface falls back on.
        if (kind == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
            const auto* label = qobject_cast<const QLabel*>(widget());
            return label ? label->text() : QString();
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }

    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            if (!widget()->isEnabled())
                return;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
            QCoreApplication::sendEvent(widget(), &press);
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

// A wheel with no measure of how far the work has got: an indeterminate progress bar, busy
// while it turns, which is how AT-SPI and ARIA express a busy indicator.
class AccessibleBusyWheel : public QAccessibleWidget
{
public:
    explicit AccessibleBusyWheel(QWidget* wheel) : QAccessibleWidget(wheel, QAccessible::ProgressBar) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.busy = widget()->isVisible();
        state.animated = widget()->isVisible();
        return state;
    }
};

QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    const QByteArray role = widget->property(RoleProperty).toByteArray();
    if (role == LinkRole)
        return new AccessibleLink(widget);
    if (role == BusyRole)
        return new AccessibleBusyWheel(widget);
    return nullptr;
}

void present(QWidget* control, const char* role)
{
    // Qt keeps a factory only once.
    QAccessible::installFactory(&interfaceFor);
    control->setProperty(RoleProperty, QByteArray(role));
    // An interface made before (the control's own events make one as soon as it is named)
    // would keep the standard role: it is made again at the next question.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void AccessibleRoles::presentAsLink(QWidget* control)
{
    present(control, LinkRole);
}

void AccessibleRoles::presentAsBusyIndicator(QWidget* control)
{
    present(control, BusyRole);
}
