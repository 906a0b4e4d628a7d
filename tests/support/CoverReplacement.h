// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Replacing a cover by another picture of the very same size, with or without its modification
// time, in place or by renaming a new file over it: what a publication must notice although
// size and time may say nothing changed.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>

enum class Replacement { InPlace, RenamedOver };

// Writes picture (padded with zero bytes after its end, which decoders ignore) over the file at
// path so that it keeps its size, and its modification time when keepTime is true.
inline bool replaceKeepingSize(const QString& path, QByteArray picture, Replacement how, bool keepTime)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before;
    if (::stat(name.constData(), &before) != 0 || picture.size() > before.st_size)
        return false;
    picture.append(QByteArray(qsizetype(before.st_size) - picture.size(), '\0'));
    const QString written = how == Replacement::InPlace ? path : path + QStringLiteral(".new");
    QFile file(written);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(picture) != picture.size())
        return false;
    file.close();
    const QByteArray writtenName = QFile::encodeName(written);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    if (keepTime && ::utimensat(AT_FDCWD, writtenName.constData(), times, 0) != 0)
        return false;
    return how == Replacement::InPlace || ::rename(writtenName.constData(), name.constData()) == 0;
}
