// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/LogoCanvas.h"

#include <QPainter>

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
    if (m_backdrop.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_backdrop);
}
