// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/LogoCanvas.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

QPixmap Cinetrove()
{
    static QPixmap picture;
    if (picture.isNull())
        picture.load(QStringLiteral(":/resources/Cinetrove.png"));
    return picture;
}

LogoCanvas::LogoCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The window's background shows through wherever the picture is transparent.
    setAutoFillBackground(false);
}

void LogoCanvas::setBackdrop(const QPixmap& picture)
{
    m_backdrop = picture;
    update();
}

void LogoCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_backdrop.isNull())
        painter.drawPixmap(0, 0, m_backdrop);
    // The logo is a link the Tab key reaches: it shows when it has the focus, as links do.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
