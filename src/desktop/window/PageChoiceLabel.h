// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class AnchorPane;
class QComboBox;
class QLabel;

// The visible label "Page :" before the page popup, with an underlined letter of its own that
// moves the focus to the popup; a screen reader then names the popup by it instead of reading
// its value alone. The popup moves right to make room.
QLabel* addPageChoiceLabel(AnchorPane& pane, QComboBox* popup);
