// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QSize>
#include <QStringList>

class QWidget;

// Fonts that fit the controls' designed rectangles. The window's controls have fixed heights
// and, for most, fixed widths; a desktop font larger than the one the layout was drawn with
// would cut their texts. Each control keeps the desktop's font where its texts fit, and
// otherwise gets the same font just small enough.

// Whether every text fits the room in that font: on one line, or wrapped at the room's width.
bool textsFit(const QFont& font, const QStringList& texts, QSize room, bool wrap);

// The font, shrunk in half points (or in pixels, for a font sized in pixels) until every text
// fits the room, but never below a readable floor.
QFont fittedFont(QFont font, const QStringList& texts, QSize room, bool wrap);

// The room a control of that size leaves to its text: a button's and a popup's label area, a
// label's contents.
QSize textRoom(const QWidget* control, QSize size);
