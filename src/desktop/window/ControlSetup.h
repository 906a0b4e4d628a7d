// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct WindowControls;

// How the window's controls behave once made: frames, lengths, alignments, the popup's items,
// the help tags, and the order in which the Tab key visits them.
namespace ControlSetup
{

void configure(const WindowControls& c);
void configureFooterLabels(const WindowControls& c);
// The footer's links take the focus from the Tab key (not from a click); the other labels, the
// wheel and the logo never take it.
void setFocusOrder(const WindowControls& c);
// The controls that follow the busy state: off while the program is busy, the open button then
// being the stop button.
void followBusyState(const WindowControls& c, bool idle);

} // namespace ControlSetup
