// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/FileHelpers.h"
#include "core/common/FileItem.h"
#include "desktop/dialogs/Sound.h"

#include <QString>
#include <QStringConverter>
#include <optional>

// The program-wide flags, the dialogs and the audible signals. All of it runs on the
// user-interface thread.
namespace Fncts
{

// True while the program is idle, false while an import runs or a dialog is up.
extern bool DrapMenu;
// True while one of the dialog functions shows its dialog.
extern bool DrapDiagBox;
// The encoding of every text file the program reads and writes.
extern QStringConverter::Encoding DefAppEncod;

enum IconCode : qint16 { IconNote = 0, IconCaution = 1 };

// A modal message box. Empty captions leave their buttons out; the result is 1 for the action
// button, 2 for cancel, 3 for the alternate button, 0 otherwise.
qint16 MyDialogBox(const QString& message, const QString& explanation, const QString& btnAct,
                   const QString& btnCancel, const QString& btnAlt, qint16 icon);
// A plain modal alert with one button, for faults that should never happen.
void Alert(const QString& message);

// The open dialog. A catalogue package is chosen as one item. None when cancelled.
std::optional<FileItem> MyDialogLoad(const std::optional<FileItem>& initial, const QString& title,
                                     const QString& filter);
// The save dialog; the chosen item need not exist. None when cancelled.
std::optional<FileItem> MyDialogSave(const std::optional<FileItem>& initial, const QString& title,
                                     const QString& filter, const QString& suggestedName);

// Waits for a number of ticks (1/60 s), processing user-interface events when asked.
void Pause(quint16 ticks, bool events);
// Sounds n system beeps 10 ticks apart; nothing for n <= 0.
void BeepNbT(qint16 n);

// The program's sound "Zoum.wav", loaded on first use; nullptr when it could not be loaded.
Sound* Zoum();
// Starts the sound, or an overlapping copy when it is playing already. Returns at once.
void PlayT(Sound& sound);
// Whether the sound still plays, never longer than its length plus a short margin.
bool IsPlaying(const Sound& sound);
// Waits until the sound no longer plays; the window keeps drawing meanwhile, user input waits.
void WaitSoundEnd(const Sound& sound);

// Replaces the clipboard's content by the text, as plain text.
void PressPapTxt(const QString& text);
// Opens the folder in the desktop's file manager.
void ShowInFileManager(const FileItem& folder);

// Marks the program busy, without changing what the window shows, while a handler runs an
// event loop of its own (a page built beside the window, a long copy): the timers that wait for
// idle, such as the update check's, then wait for the handler's end instead of putting a box up
// in its middle.
class BusyScope
{
public:
    BusyScope() : m_drapMenu(DrapMenu) { DrapMenu = false; }
    ~BusyScope() { DrapMenu = m_drapMenu; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    const bool m_drapMenu;
};

} // namespace Fncts
