// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct WindowControls;

// How the window's controls look on the user's desktop: colours from the desktop's palette.
namespace WindowLook
{

void applyTextColours(const WindowControls& c);

} // namespace WindowLook
