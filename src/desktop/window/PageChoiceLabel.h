// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/window/WindowControls.h"

class QComboBox;
class QLabel;
class QWidget;

// The visible label "Page :" of the page popup, with an underlined letter of its own that moves
// the focus to the popup; a screen reader then finds the popup labelled by it instead of hearing
// its value alone. The window places it just before the popup.
QLabel* createPageChoiceLabel(QComboBox* popup);

// The controls with the page label made, last of the content's children, once the letters the
// other controls underline are known.
WindowControls withPageLabel(WindowControls controls, QWidget* content);
