// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMenuBar;

// The one menu bar: the File menu ("Fichier") with the window's commands, the close item and
// the Quit command; the Edit menu with the standard editing commands and the Preferences
// command; the Help menu with the two about boxes. Every menu and item carries its name as its
// object name ("FichierOuvrir"), by which the application and the window connect them; the
// window's commands are marked with the property "windowCommand".
QMenuBar* buildMenuBar();
