// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/FieldAlignment.h"

#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QSlider>
#include <QThread>
#include <QVariant>

namespace
{

// The shift goes with the control, so that whichever layout places it applies it.
const char* const VerticalShiftProperty = "filmstashVerticalShift";

// Pixels to move a control down: single-line fields go up by one, sliders down by two.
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

namespace Desktop
{

// Shifts only the content's direct children. With a layout, the shift is added to the control's
// property and is applied when a ShiftedWidgetItem places the control; without one, the control is
// moved at once. Each call adds the shift again.
void alignFieldsWithLabels(QMainWindow* window)
{
    QWidget* content = window->centralWidget() ? window->centralWidget() : window;
    QLayout* layout = content->layout();
    for (QWidget* control : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const int shift = shiftFor(control);
        if (shift != 0) {
            if (layout)
                ShiftedWidgetItem::setVerticalShift(control,
                                                    ShiftedWidgetItem::verticalShift(control) + shift);
            else
                control->move(control->x(), control->y() + shift);
        }
        QThread::yieldCurrentThread();
    }
    // Invalidating and then activating makes the layout place its items again now, so the new
    // shifts show without waiting for a resize.
    if (layout) {
        layout->invalidate();
        layout->activate();
    }
}

} // namespace Desktop

ShiftedWidgetItem::ShiftedWidgetItem(QWidget* control, Qt::Alignment alignment) : QWidgetItem(control)
{
    setAlignment(alignment);
}

void ShiftedWidgetItem::setGeometry(const QRect& rect)
{
    // The layout's rectangle keeps its size and is only moved down by the control's shift.
    QWidgetItem::setGeometry(rect.translated(0, verticalShift(widget())));
}

int ShiftedWidgetItem::verticalShift(const QWidget* control)
{
    // Zero for a control whose property was never set, since an invalid QVariant converts to 0.
    return control->property(VerticalShiftProperty).toInt();
}

void ShiftedWidgetItem::setVerticalShift(QWidget* control, int shift)
{
    control->setProperty(VerticalShiftProperty, shift);
}
