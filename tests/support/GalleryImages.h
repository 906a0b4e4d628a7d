// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pictures and folder checks shared by the gallery's tests.

#include "core/export/ExportLock.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

// A picture whose left half is red and right half blue, so that a turn or a mirror shows.
inline QImage halves(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

inline QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// The hidden entries of a folder but the lock file that publications into it share.
inline QStringList hiddenIn(const QString& folder)
{
    QStringList hidden = QDir(folder)
                             .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                             .filter(QRegularExpression(QStringLiteral("^\\.")));
    hidden.removeAll(ExportLockFileName);
    return hidden;
}
