// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidgetItem>

class QMainWindow;

namespace Desktop
{

// Touches up the layout of a window after its controls exist: single-line text fields go one
// point up, so their text lines up with the labels beside them; sliders go two points down.
// In a window laid out with ShiftedWidgetItem the shift is kept by the control and applied at
// every placement, so it survives resizing and a change of font; elsewhere the control moves.
void alignFieldsWithLabels(QMainWindow* window);

} // namespace Desktop

// A control's place in a layout, moved up or down by the control's own vertical shift.
class ShiftedWidgetItem : public QWidgetItem
{
public:
    explicit ShiftedWidgetItem(QWidget* control, Qt::Alignment alignment = Qt::AlignVCenter);

    void setGeometry(const QRect& rect) override;

    static int verticalShift(const QWidget* control);
    static void setVerticalShift(QWidget* control, int shift);
};
