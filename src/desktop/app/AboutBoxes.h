// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The Help menu's two boxes: the program's (version, licence, web site, build) and Qt's.
namespace AboutBoxes
{

// The program's box text, rich text in the running language.
QString aboutText();

void showAbout(QWidget* parent);
void showAboutQt(QWidget* parent);

} // namespace AboutBoxes
