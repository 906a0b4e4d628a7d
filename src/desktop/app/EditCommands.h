// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QWidget;

// The standard editing commands of the Edit menu. They act on the text field or text area
// that has the keyboard focus, and do nothing elsewhere.
namespace EditCommands
{

enum Command { Cut, Copy, Paste, Clear, SelectAll };

// Carries out the command on the widget when it is a text field or a text area.
void apply(QWidget* widget, Command command);

// Makes the menu item carry out the command on the focused widget.
void attach(QAction* item, Command command);

} // namespace EditCommands
