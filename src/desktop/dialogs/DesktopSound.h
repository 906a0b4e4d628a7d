// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

struct Sound;
struct ca_context;

// The program's sounds played by the desktop's sound service (libcanberra), which follows the
// user's sound settings (muted event sounds stay silent). Playing reports whether the service
// took the sound, so that the caller can beep instead where none answers.
class DesktopSound
{
public:
    DesktopSound() = default;
    ~DesktopSound();
    DesktopSound(const DesktopSound&) = delete;
    DesktopSound& operator=(const DesktopSound&) = delete;

    // Starts the sound; with overlap, as a further copy beside one still playing. False when
    // the sound's data cannot be read or no sound service plays it.
    bool play(const Sound& sound, bool overlap);
    // Whether the last playback of the sound started without overlap still plays.
    bool playing(const Sound& sound);

private:
    bool ensureContext();
    QString fileFor(const Sound& sound);

    ca_context* m_context = nullptr;
    bool m_contextFailed = false;
    std::uint32_t m_nextId = 1;
    // The last playback started without overlap, by the sound's source.
    QHash<QString, std::uint32_t> m_lastIds;
    // The sound service reads files only: sounds compiled into the program are written here
    // once, at their first playback, and removed with the player.
    std::unique_ptr<QTemporaryDir> m_extracted;
    QHash<QString, QString> m_files;
};
