// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/BusyWheel.h"

#include <QPainter>

BusyWheel::BusyWheel(QWidget* parent) : QWidget(parent)
{
    // Never takes the focus, so the Tab key passes over it.
    setFocusPolicy(Qt::NoFocus);
    // Each 80 ms tick moves the darkest spoke on by one place, so with 12 spokes a full turn takes
    // 960 ms.
    m_turn.setInterval(80);
    connect(&m_turn, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % Spokes;
        update();
    });
}

void BusyWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The wheel is drawn in a square the size of the smaller side, centred in the widget. The pen
    // is a tenth of that side, but never thinner than 1.5 pixels.
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen(palette().color(QPalette::WindowText), qMax(1.5, side / 10.0), Qt::SolidLine, Qt::RoundCap);
    QColor color = pen.color();
    // The spoke at the current step is the darkest; the ones behind it fade out.
    for (int i = 0; i < Spokes; ++i) {
        // Gives how many steps spoke i is behind the current one, kept in 0..11 by adding Spokes
        // before the modulo. At step 2, spoke 5 is (2-5+12)%12 = 9 behind and is drawn at alpha
        // 1-9/12 = 0.25.
        const int age = (m_step - i + Spokes) % Spokes;
        color.setAlphaF(1.0 - age / qreal(Spokes));
        pen.setColor(color);
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 360.0 / Spokes);
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.45));
        painter.restore();
    }
}

void BusyWheel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The timer runs only while the wheel is shown, so a hidden wheel causes no repaints.
    m_turn.start();
}

void BusyWheel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_turn.stop();
}
