// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/dialogs/DialogHost.h"

#include <QHash>
#include <QPointer>

class QSoundEffect;

// The real dialogs: QMessageBox and Qt's widgets-based QFileDialog, the system beep and
// QSoundEffect.
class QtDialogHost : public DialogHost
{
public:
    int messageBox(const MessageBoxRequest& request) override;
    void showAlert(const QString& message) override;
    std::optional<FileItem> openFile(const FileDialogRequest& request) override;
    std::optional<FileItem> saveFile(const FileDialogRequest& request) override;

    void beep() override;
    void playSound(const Sound& sound, bool overlap) override;
    bool soundPlaying(const Sound& sound) override;

private:
    QSoundEffect* effectFor(const Sound& sound);

    // One effect per sound, by its source. The application owns them, so none outlives it.
    QHash<QString, QPointer<QSoundEffect>> m_effects;
};
