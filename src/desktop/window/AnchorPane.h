// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

// The window's content: each control keeps the rectangle it was designed with and the edges
// of the content it is anchored to. When the content grows or shrinks, a control anchored to
// both opposite edges stretches, one anchored to the right or bottom edge only moves with it.
class AnchorPane : public QWidget
{
    Q_OBJECT

public:
    AnchorPane(QSize designSize, QWidget* parent = nullptr);

    // Makes the widget a control of the pane, placed for the pane's current size.
    void addControl(QWidget* control, const QRect& design, Qt::Edges anchors);

    // The controls in the order they were added.
    const QList<QWidget*>& controls() const { return m_controls; }
    QRect designRect(const QWidget* control) const;
    // Moves a control's design rectangle, for touch-ups of the layout after creation.
    void setDesignRect(QWidget* control, const QRect& design);

    // Places every control for the pane's current size.
    void placeControls();
    // Where a control with that design sits when the content has that size.
    static QRect placed(const QRect& design, Qt::Edges anchors, QSize designSize, QSize size);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(QWidget* control);

    QSize m_designSize;
    QList<QWidget*> m_controls;
};
