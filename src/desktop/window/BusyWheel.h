// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

// A small spinning wheel that tells the user the program is working. It turns only while it
// is shown.
class BusyWheel : public QWidget
{
    Q_OBJECT

public:
    explicit BusyWheel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static constexpr int Spokes = 12;
    QTimer m_turn;
    int m_step = 0;
};
