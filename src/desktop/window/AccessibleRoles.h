// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// What the window's drawn controls are for assistive technology: a label or picture that
// opens a page is a link (with a press action a screen reader can call), the busy wheel a busy
// indicator. The standard widgets would present them as plain text and an unknown client area.
namespace AccessibleRoles
{

// Presents the control as a link. Its press action sends it the Space key, which the control
// answers as it answers a click.
void presentAsLink(QWidget* control);
// Presents the control as a busy indicator, busy while it is shown.
void presentAsBusyIndicator(QWidget* control);

} // namespace AccessibleRoles
