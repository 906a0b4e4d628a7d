// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/DialogHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

// The sound lives in a static library: its resources are registered by hand.
static void registerSoundResources()
{
    Q_INIT_RESOURCE(sounds);
}

namespace Desktop
{

namespace
{

qint64 ticksSince(const QElapsedTimer& clock)
{
    return clock.elapsed() * 60 / 1000;
}

std::optional<Sound> loadProgramSound()
{
    registerSoundResources();
    const QString path = QStringLiteral(":/resources/Zoum.wav");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const int length = wavLengthMs(file.readAll());
    if (length < 0)
        return std::nullopt;
    return Sound{QStringLiteral("Zoum.wav"), QUrl(QStringLiteral("qrc") + path), length, {}};
}

} // namespace

void pauseTicks(quint16 ticks, bool events)
{
    QElapsedTimer clock;
    clock.start();
    while (ticksSince(clock) < ticks) {
        if (events)
            QCoreApplication::processEvents();
        QThread::yieldCurrentThread();
    }
}

void beep(qint16 n)
{
    if (n <= 0)
        return;
    dialogHost().beep();
    for (qint16 i = 2; i <= n; ++i) {
        pauseTicks(10, false);
        dialogHost().beep();
        QThread::yieldCurrentThread();
    }
}

Sound* programSound()
{
    // One attempt only: a sound that failed to load stays missing for the whole run.
    static std::optional<Sound> sound = loadProgramSound();
    return sound ? &*sound : nullptr;
}

void play(Sound& sound)
{
    if (isPlaying(sound)) {
        dialogHost().playSound(sound, true);
        return;
    }
    dialogHost().playSound(sound, false);
    sound.started.start();
}

bool isPlaying(const Sound& sound)
{
    if (!sound.started.isValid() || sound.started.elapsed() > sound.lengthMs + kSoundEndMarginMs)
        return false;
    return dialogHost().soundPlaying(sound);
}

void waitForSoundEnd(const Sound& sound)
{
    if (!isPlaying(sound))
        return;
    // The window keeps drawing and its timers keep running while the sound plays; what the user
    // types or clicks waits for its end.
    QEventLoop waiting;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &waiting, [&sound, &waiting] {
        if (!isPlaying(sound))
            waiting.quit();
    });
    poll.start(10);
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace Desktop
