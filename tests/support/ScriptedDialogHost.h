// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/dialogs/DialogHost.h"

#include <QElapsedTimer>
#include <QList>
#include <QQueue>
#include <QStringList>

class ProgramState;

// A dialog host for tests: it answers from queues instead of showing windows and records
// everything it was asked, beeps and sounds included. It installs itself while it lives.
class ScriptedDialogHost : public DialogHost
{
public:
    ScriptedDialogHost();
    ~ScriptedDialogHost() override;
    ScriptedDialogHost(const ScriptedDialogHost&) = delete;
    ScriptedDialogHost& operator=(const ScriptedDialogHost&) = delete;

    // Answers, used in the order given. A dialog without an answer fails the running test.
    void answerBox(int result) { m_boxAnswers.enqueue(result); }
    void answerFile(const std::optional<FileItem>& item) { m_fileAnswers.enqueue(item); }
    // The next dialog, alert included, throws std::runtime_error instead of answering.
    void failNextDialog() { m_failNext = true; }
    // Sounds report that they play for ever, as on machines without an audio device.
    void setSoundsStuck(bool stuck) { m_soundsStuck = stuck; }
    // Sounds report that they have ended as soon as they start, so no wait is spent on them.
    void setSoundsSilent(bool silent) { m_soundsSilent = silent; }
    // The program state recorded while a dialog is up: the running application's unless told.
    void watch(const ProgramState& state) { m_watched = &state; }

    // The program's state while a dialog or alert was up.
    struct Seen {
        bool idle;
        bool dialogUp;
        bool arrowPointer;
    };
    struct Played {
        QString name;
        bool overlap;
    };

    QStringList events; // "alert", "box", "open", "save", "folder", "notify", "beep", "play" in order
    QList<MessageBoxRequest> boxes;
    QStringList alerts;
    QList<FileDialogRequest> opens;
    QList<FileDialogRequest> saves;
    QList<FileDialogRequest> folders;
    QList<Seen> seen;
    QList<qint64> beepTimesMs; // since the host was made
    QList<Played> sounds;
    struct Notice {
        QString summary;
        QString body;
        std::function<void()> onOpen;
    };
    QList<Notice> notices;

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
    void record(const QString& event);
    std::optional<FileItem> nextFile();

    DialogHost* m_previous;
    const ProgramState* m_watched = nullptr;
    QElapsedTimer m_clock;
    QQueue<int> m_boxAnswers;
    QQueue<std::optional<FileItem>> m_fileAnswers;
    bool m_failNext = false;
    bool m_soundsStuck = false;
    bool m_soundsSilent = false;
    QElapsedTimer m_lastPlay;
    int m_lastPlayLengthMs = 0;
};
