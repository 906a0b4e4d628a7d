// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/dialogs/Sound.h"

#include <QtEndian>

namespace
{

quint32 le32(const QByteArray& data, int at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

} // namespace

int wavLengthMs(const QByteArray& wav)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return -1;
    quint32 byteRate = 0;
    // Walk the chunks: "fmt " gives the bytes per second, "data" the size of the samples. A
    // chunk size read from a broken file may be anything, so the walk counts in 64 bits.
    for (qint64 at = 12; at + 8 <= wav.size();) {
        const QByteArray id = wav.mid(at, 4);
        const quint32 size = le32(wav, int(at + 4));
        if (id == "fmt " && size >= 16 && at + 24 <= wav.size())
            byteRate = le32(wav, int(at + 16));
        else if (id == "data") {
            // Only the samples really there count: a wrong size must not stretch the waits
            // for the sound's end.
            const qint64 present = qMin(qint64(size), wav.size() - at - 8);
            return byteRate == 0 ? -1 : int(present * 1000 / byteRate);
        }
        at += 8 + qint64(size) + qint64(size & 1);
    }
    return -1;
}
