// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QMenuBar;

// The one menu bar, built on first use: the File menu ("Fichier") with the close item and the
// Quit command, the Edit menu with the standard editing commands and the Preferences command.
// Every menu and item carries its name as its object name.
QMenuBar* MenuBar1();

// The File menu's close item of the menu bar; none before the bar exists.
QAction* FichierFermer();
