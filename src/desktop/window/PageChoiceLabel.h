// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QComboBox;
class QLabel;

// The visible label "Page :" of the page popup, with an underlined letter of its own that moves
// the focus to the popup; a screen reader then finds the popup labelled by it instead of hearing
// its value alone. The window places it just before the popup.
QLabel* createPageChoiceLabel(QComboBox* popup);
