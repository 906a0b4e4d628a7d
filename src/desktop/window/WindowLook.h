// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class AnchorPane;
struct WindowControls;

// How the window's controls look on the user's desktop: colours from the desktop's palette,
// fonts that fit the designed rectangles.
namespace WindowLook
{

void applyTextColours(const WindowControls& c);
void fitFonts(const WindowControls& c, const AnchorPane& pane);

} // namespace WindowLook
