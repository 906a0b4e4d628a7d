// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/FileItem.h"

#include <QString>
#include <functional>
#include <optional>

struct Sound;

// What a message box asks, as the dialog functions hand it to the host. An empty caption
// means the button is not given; an empty action caption leaves the platform's own caption.
struct MessageBoxRequest {
    QString message;
    QString explanation;
    QString btnAct;
    QString btnCancel;
    QString btnAlt;
    qint16 icon = 0; // 0 information, 1 caution
    // Enter presses the cancel button instead of the action: for a question whose action
    // goes on with something the user may not want.
    bool cancelIsDefault = false;
};

// What an open, save or folder dialog asks.
struct FileDialogRequest {
    QString title;
    QString filter;       // "" or "any": every item can be chosen
    QString startFolder;  // absolute path
    QString proposedName; // save dialog only
    // Folder dialog only: the title for the folder the user is at, so that the dialog can say
    // what choosing it would do. Empty: the title stays as given.
    std::function<QString(const QString& folder)> titleForFolder;
};

// Everything the program shows or sounds to the user goes through the current host, so that
// tests can answer and record instead of opening real windows.
class DialogHost
{
public:
    virtual ~DialogHost() = default;

    // 1 action, 2 cancel, 3 alternate, 0 none of these.
    virtual int messageBox(const MessageBoxRequest& request) = 0;
    // A plain modal alert with a single button.
    virtual void showAlert(const QString& message) = 0;
    virtual std::optional<FileItem> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<FileItem> saveFile(const FileDialogRequest& request) = 0;
    // Chooses an existing folder (which the dialog may let the user make first).
    virtual std::optional<FileItem> chooseFolder(const FileDialogRequest& request) = 0;

    // A notice through the desktop's notification service, with an "Ouvrir" action that runs
    // onOpen; shown beside the windows, for a user who is elsewhere.
    virtual void notify(const QString& summary, const QString& body, const std::function<void()>& onOpen) = 0;

    virtual void beep() = 0;
    // Starts the sound; with overlap a second playback runs beside the one under way.
    virtual void playSound(const Sound& sound, bool overlap) = 0;
    // What the platform says; the dialog functions bound it by the sound's length.
    virtual bool soundPlaying(const Sound& sound) = 0;
};

namespace Desktop
{
// The host in use: the Qt one unless a test installed another.
DialogHost& dialogHost();
// Installs a host (nullptr brings back the Qt one) and gives back the previous one.
DialogHost* setDialogHost(DialogHost* host);
} // namespace Desktop
