// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QStringList>

class QWidget;

// The size a control needs to show its texts whole in its current font and style: its designed
// size where the texts fit in it, larger where they do not. Buttons, popups, labels and
// single-line fields are measured by the room their style leaves to the text; other controls
// keep their designed size.
QSize fittedSize(const QWidget* control, const QStringList& texts, QSize design);
