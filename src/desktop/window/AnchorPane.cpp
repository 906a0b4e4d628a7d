// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/AnchorPane.h"

#include <QVariant>

namespace
{
// Each control carries its design and anchors, so they go with it and vanish with it.
const char* const DesignProperty = "filmstashDesignRect";
const char* const AnchorsProperty = "filmstashAnchors";

// One axis: a span anchored at both ends stretches, at the far end only it moves.
void placeSpan(int& start, int& length, bool nearEdge, bool farEdge, int grow)
{
    if (nearEdge && farEdge)
        length += grow;
    else if (farEdge)
        start += grow;
}
} // namespace

AnchorPane::AnchorPane(QSize designSize, QWidget* parent) : QWidget(parent), m_designSize(designSize)
{
    // Controls added before the pane is first laid out sit at their design places.
    resize(designSize);
}

void AnchorPane::addControl(QWidget* control, const QRect& design, Qt::Edges anchors)
{
    control->setParent(this);
    control->setProperty(DesignProperty, design);
    control->setProperty(AnchorsProperty, int(anchors));
    m_controls.append(control);
    place(control);
}

QRect AnchorPane::designRect(const QWidget* control) const
{
    return control->property(DesignProperty).toRect();
}

void AnchorPane::setDesignRect(QWidget* control, const QRect& design)
{
    control->setProperty(DesignProperty, design);
    place(control);
}

void AnchorPane::placeControls()
{
    for (QWidget* control : std::as_const(m_controls))
        place(control);
}

QRect AnchorPane::placed(const QRect& design, Qt::Edges anchors, QSize designSize, QSize size)
{
    int x = design.x(), y = design.y(), w = design.width(), h = design.height();
    placeSpan(x, w, anchors & Qt::LeftEdge, anchors & Qt::RightEdge, size.width() - designSize.width());
    placeSpan(y, h, anchors & Qt::TopEdge, anchors & Qt::BottomEdge, size.height() - designSize.height());
    return {x, y, w, h};
}

void AnchorPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void AnchorPane::place(QWidget* control)
{
    const auto anchors = Qt::Edges(control->property(AnchorsProperty).toInt());
    control->setGeometry(placed(designRect(control), anchors, m_designSize, size()));
}
