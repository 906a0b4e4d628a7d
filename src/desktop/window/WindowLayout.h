// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;
struct WindowControls;

// The window's arrangement: its controls in rows of Qt layouts, at the distances of the design.
// At the design's font every control sits where it was designed; with a larger font or another
// style the controls grow to show their texts whole and the rows make room for them. A control
// that is anchored to both sides of the window stretches with it, one anchored to the right or
// the bottom only follows that edge.
namespace WindowLayout
{

// Lays the controls, which are children of the content, out on it.
void arrange(QWidget* content, const WindowControls& c);

// Gives the footer and the refresh button their fonts and every control the size its texts
// need in the present font and style; to be called again when either changes.
void fitControls(const WindowControls& c);

} // namespace WindowLayout
