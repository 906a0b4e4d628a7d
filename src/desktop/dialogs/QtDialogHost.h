// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/dialogs/DesktopSound.h"
#include "desktop/dialogs/DialogHost.h"

#include <QPointer>

class DesktopNotifications;

// The real dialogs: QMessageBox and QFileDialog (the platform's own file dialogs, or Qt's
// built-in ones where the application asks for them with Qt::AA_DontUseNativeDialogs), the
// system beep, the desktop's sound service and its notification service.
class QtDialogHost : public DialogHost
{
public:
    int messageBox(const MessageBoxRequest& request) override;
    void showAlert(const QString& message) override;
    std::optional<FileItem> openFile(const FileDialogRequest& request) override;
    std::optional<FileItem> saveFile(const FileDialogRequest& request) override;
    std::optional<FileItem> chooseFolder(const FileDialogRequest& request) override;

    void notify(const QString& summary, const QString& body, const std::function<void()>& onOpen) override;

    void beep() override;
    void playSound(const Sound& sound, bool overlap) override;
    bool soundPlaying(const Sound& sound) override;

private:
    DesktopSound m_sound;
    // Made at the first notice, on the session bus; the application owns it.
    QPointer<DesktopNotifications> m_notifications;
};
