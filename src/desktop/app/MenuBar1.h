// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QMenuBar;

// The one menu bar, built on first use: the File menu ("Fichier") with the window's commands,
// the close item and the Quit command; the Edit menu with the standard editing commands and
// the Preferences command; the Help menu with the two about boxes. Every menu and item carries
// its name as its object name.
QMenuBar* MenuBar1();

// The File menu's close item of the menu bar; none before the bar exists.
QAction* FichierFermer();

// Enables the File menu's commands that act on the window (and the close item) exactly while
// the program is idle.
void EnableFileCommands(bool idle);
