// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedDialogHost.h"

#include "desktop/app/App.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/DialogHost.h"
#include "desktop/dialogs/ProgramState.h"

#include <QGuiApplication>
#include <QTest>
#include <stdexcept>

// The host installs itself at construction and keeps the host it replaced, which the destructor
// puts back; hosts made inside one another must therefore end in the reverse order of their
// making.
ScriptedDialogHost::ScriptedDialogHost() : m_previous(Desktop::setDialogHost(this))
{
    // Starting the clock here makes each beep time count from the host's construction.
    m_clock.start();
}

ScriptedDialogHost::~ScriptedDialogHost()
{
    Desktop::setDialogHost(m_previous);
}

void ScriptedDialogHost::record(const QString& event)
{
    events << event;
    const QCursor* pointer = QGuiApplication::overrideCursor();
    auto* app = qobject_cast<App*>(QCoreApplication::instance());
    // A state set with watch() wins; otherwise the running App's state is used, and with neither,
    // every flag of the snapshot is false.
    const ProgramState* state = m_watched ? m_watched : app ? &app->programState() : nullptr;
    seen << Seen{state && state->idle(), state && state->dialogUp(),
                 pointer && pointer->shape() == Qt::ArrowCursor};
    // The throw comes after the event and snapshot are kept, so a test still sees which dialog
    // failed.
    if (m_failNext) {
        m_failNext = false;
        throw std::runtime_error("scripted dialog failure");
    }
}

int ScriptedDialogHost::messageBox(const MessageBoxRequest& request)
{
    boxes << request;
    record(QStringLiteral("box"));
    // An empty queue fails the test and hands the caller 0 in place of a button.
    if (m_boxAnswers.isEmpty()) {
        QTest::qFail("a message box was shown without a scripted answer", __FILE__, __LINE__);
        return 0;
    }
    return m_boxAnswers.dequeue();
}

void ScriptedDialogHost::showAlert(const QString& message)
{
    alerts << message;
    record(QStringLiteral("alert"));
}

// Open, save and folder dialogs draw from this one queue, in the order they are shown.
std::optional<FileItem> ScriptedDialogHost::nextFile()
{
    if (m_fileAnswers.isEmpty()) {
        QTest::qFail("a file dialog was shown without a scripted answer", __FILE__, __LINE__);
        return std::nullopt;
    }
    return m_fileAnswers.dequeue();
}

std::optional<FileItem> ScriptedDialogHost::openFile(const FileDialogRequest& request)
{
    opens << request;
    record(QStringLiteral("open"));
    return nextFile();
}

std::optional<FileItem> ScriptedDialogHost::saveFile(const FileDialogRequest& request)
{
    saves << request;
    record(QStringLiteral("save"));
    return nextFile();
}

std::optional<FileItem> ScriptedDialogHost::chooseFolder(const FileDialogRequest& request)
{
    folders << request;
    record(QStringLiteral("folder"));
    return nextFile();
}

void ScriptedDialogHost::notify(const QString& summary, const QString& body,
                                const std::function<void()>& onOpen)
{
    // Notices and beeps skip record(): they take no snapshot, and failNextDialog() never makes
    // them throw.
    events << QStringLiteral("notify");
    notices << Notice{summary, body, onOpen};
}

void ScriptedDialogHost::beep()
{
    events << QStringLiteral("beep");
    beepTimesMs << m_clock.elapsed();
}

void ScriptedDialogHost::playSound(const Sound& sound, bool overlap)
{
    events << QStringLiteral("play");
    sounds << Played{sound.name, overlap};
    // Only the latest play is kept, so soundPlaying() answers for it whatever sound it is asked
    // about.
    m_lastPlay.start();
    m_lastPlayLengthMs = sound.lengthMs;
}

bool ScriptedDialogHost::soundPlaying(const Sound&)
{
    if (m_soundsStuck)
        return true;
    if (m_soundsSilent)
        return false;
    // Stuck wins over silent; otherwise a 300 ms sound asked about 120 ms after its start is
    // playing, and before any play nothing is.
    return m_lastPlay.isValid() && m_lastPlay.elapsed() < m_lastPlayLengthMs;
}
