// SPDX-License-Identifier: GPL-3.0-or-later
// The English text of an export failure, as the export tool prints it.

#include "core/export/ExportError.h"

#include <QDir>
#include <cstring>

ExportError ExportError::system(const QString& path, int errorNumber)
{
    ExportError error;
    error.kind = System;
    error.path = path;
    error.errorNumber = errorNumber;
    error.reason = QString::fromLocal8Bit(std::strerror(errorNumber));
    return error;
}

ExportError ExportError::of(Kind kind, const QString& path, const QString& other)
{
    ExportError error;
    error.kind = kind;
    error.path = path;
    error.other = other;
    return error;
}

QString ExportError::text() const
{
    const QString shown = QDir::toNativeSeparators(path);
    const QString second = QDir::toNativeSeparators(other);
    switch (kind) {
    case None:
        return QString();
    case System:
        return QStringLiteral("%1: %2").arg(shown, reason);
    case IsFolder:
        return QStringLiteral("%1: is a folder").arg(shown);
    case NotWrittenWhole:
        return QStringLiteral("%1: not written whole").arg(shown);
    case DestinationInsideCovers:
        return QStringLiteral("%1: lies inside the catalogue's covers folder %2; choose another folder")
            .arg(shown, second);
    case ReplacesCatalogue:
        return QStringLiteral("%1: the export would replace or remove it, and it holds the catalogue %2; "
                              "choose another folder")
            .arg(shown, second);
    case Locked:
        return QStringLiteral("%1: another export into this folder is still running (waited %2 s)")
            .arg(shown)
            .arg(waitedSeconds);
    }
    return QString();
}
