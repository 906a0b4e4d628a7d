// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QUrl>

// A short sound of the program: where its data lies and how long it lasts. The playback
// itself belongs to the dialog host; the length bounds every wait for the sound's end.
struct Sound {
    QString name;          // "Zoum.wav"
    QUrl source;           // "qrc:/resources/Zoum.wav"
    int lengthMs = 0;      // from the WAV header
    QElapsedTimer started; // when the sound itself (not an overlapping copy) last started
};

// How long past its length a sound may still report that it plays: some machines without an
// audio device say a sound plays for ever.
constexpr int kSoundEndMarginMs = 500;

// The length in milliseconds of a PCM WAV file, or -1 when the data is no such file.
int wavLengthMs(const QByteArray& wav);
