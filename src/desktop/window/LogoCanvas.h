// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>

// The picture of the catalogue application, loaded once from the program's resources. A null
// picture when it cannot be loaded; the next call tries again.
QPixmap Cinetrove();

// A canvas that draws a background picture, or nothing when it has none.
class LogoCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit LogoCanvas(QWidget* parent = nullptr);

    void setBackdrop(const QPixmap& picture);
    QPixmap backdrop() const { return m_backdrop; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_backdrop;
};
