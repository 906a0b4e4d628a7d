// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct WindowControls;

// What a screen reader says of the window's controls: a name for each control whose caption
// does not say what it is (symbols, fields without a label of their own, the logo), and a
// description for those whose action is not told by their caption.
void describeForScreenReaders(const WindowControls& controls);
