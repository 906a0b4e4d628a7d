// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Dialogs;
class ImportRun;
class PreferencesStore;

// The end of the program through its one window: whether the window may close now (while an
// import runs the user chooses), and the closing itself, which saves the preferences once and
// quits.
class CloseGuard
{
public:
    CloseGuard(ImportRun& import, PreferencesStore& prefs, const Dialogs& dialogs);

    // Whether the window must stay open: the user chose not to stop an import.
    bool keepOpen();
    // Saves the preferences once and quits.
    void closeAndQuit();

private:
    ImportRun& m_import;
    PreferencesStore& m_prefs;
    const Dialogs& m_dialogs;
};
