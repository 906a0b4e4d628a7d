// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/FieldAlignment.h"

#include "desktop/window/AnchorPane.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QSlider>
#include <QThread>

namespace Desktop
{

namespace
{

int shiftFor(const QWidget* control)
{
    if (qobject_cast<const QLineEdit*>(control))
        return -1;
    if (qobject_cast<const QSlider*>(control))
        return 2;
    // Progress bars and every other kind stay where they are.
    return 0;
}

} // namespace

void alignFieldsWithLabels(QMainWindow* window)
{
    // A pane keeps the design rectangles: moving those keeps the shift through every resize.
    QWidget* content = window->centralWidget() ? window->centralWidget() : window;
    auto* pane = qobject_cast<AnchorPane*>(content);
    const QList<QWidget*> controls =
        pane ? pane->controls() : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        const int shift = shiftFor(control);
        if (shift != 0) {
            if (pane)
                pane->setDesignRect(control, pane->designRect(control).translated(0, shift));
            else
                control->move(control->x(), control->y() + shift);
        }
        QThread::yieldCurrentThread();
    }
}

} // namespace Desktop
