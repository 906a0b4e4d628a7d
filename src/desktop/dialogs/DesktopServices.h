// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/FileHelpers.h"
#include "core/common/FileItem.h"
#include "desktop/dialogs/Sound.h"

#include <QString>
#include <QStringConverter>
#include <optional>

// The plain alert, the audible signals, the clipboard and the file manager. All of it runs on
// the user-interface thread.
namespace Desktop
{

// The encoding of every text file the program reads and writes.
constexpr QStringConverter::Encoding TextEncoding = QStringConverter::Utf8;

enum IconCode : qint16 { IconNote = 0, IconCaution = 1 };

// A plain modal alert with one button, for faults that should never happen.
void alert(const QString& message);

// Waits for a number of ticks (1/60 s), processing user-interface events when asked.
void pauseTicks(quint16 ticks, bool events);
// Sounds n system beeps 10 ticks apart; nothing for n <= 0.
void beep(qint16 n);

// The program's sound "Zoum.wav", loaded on first use; nullptr when it could not be loaded.
Sound* programSound();
// Starts the sound, or an overlapping copy when it is playing already. Returns at once.
void play(Sound& sound);
// Whether the sound still plays, never longer than its length plus a short margin.
bool isPlaying(const Sound& sound);
// Waits until the sound no longer plays; the window keeps drawing meanwhile, user input waits.
void waitForSoundEnd(const Sound& sound);

// Replaces the clipboard's content by the text, as plain text.
void copyToClipboard(const QString& text);
// Opens the folder in the desktop's file manager.
void showInFileManager(const FileItem& folder);

} // namespace Desktop
