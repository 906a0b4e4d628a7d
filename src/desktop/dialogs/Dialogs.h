// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/FileItem.h"

#include <QString>
#include <functional>
#include <optional>

class ProgramState;
class QProgressDialog;

// The window's dialogs, shown through the dialog host. While one is up the program is busy, a
// dialog is marked up and the pointer is the arrow; everything is put back when it closes, also
// when it fails, so that a failed dialog never leaves the window disabled.
class Dialogs
{
public:
    explicit Dialogs(ProgramState& state) : m_state(state) {}

    ProgramState& state() const { return m_state; }

    // The button Enter presses in a message box.
    enum class EnterPresses { Action, Cancel };

    // A modal message box. Empty captions leave their buttons out; the result is 1 for the
    // action button, 2 for cancel, 3 for the alternate button, 0 otherwise.
    qint16 showMessage(const QString& message, const QString& explanation, const QString& btnAct,
                       const QString& btnCancel, const QString& btnAlt, qint16 icon,
                       EnterPresses enterPresses = EnterPresses::Action) const;
    // The open dialog. A catalogue package is chosen as one item. None when cancelled.
    std::optional<FileItem> openDialog(const std::optional<FileItem>& initial, const QString& title,
                                       const QString& filter) const;
    // The save dialog; the chosen item need not exist. None when cancelled.
    std::optional<FileItem> saveDialog(const std::optional<FileItem>& initial, const QString& title,
                                       const QString& filter, const QString& suggestedName) const;

    // The folder dialog, started in initial when it is a folder (else where the open dialog would
    // start); titleForFolder, when given, names the folder the user is at. None when cancelled.
    std::optional<FileItem> folderDialog(const std::optional<FileItem>& initial, const QString& title,
                                         const std::function<QString(const QString&)>& titleForFolder) const;

private:
    ProgramState& m_state;
};

namespace Desktop
{
// Names a progress dialog after its work, as its title and for screen readers, and gives it a
// progress bar named after it too: a reader then says what is progressing, not just a number.
void nameProgressDialog(QProgressDialog& dialog, const QString& work);
} // namespace Desktop
