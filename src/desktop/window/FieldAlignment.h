// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMainWindow;

namespace Desktop
{

// Touches up the layout of a window after its controls exist: single-line text fields go one
// point up, so their text lines up with the labels beside them; sliders go two points down.
void alignFieldsWithLabels(QMainWindow* window);

} // namespace Desktop
