// SPDX-License-Identifier: GPL-3.0-or-later
// Finding and removing the page files an older gallery left behind.

#include "gallery/GalleryStaleFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

bool IsGalleryPageFileName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(index\\.html|(gallery|gallery-(data|cards|list|detail|start)|films|films-[1-9][0-9]{0,5})"
        "(\\.[0-9a-f]{12})?\\.js|"
        "gallery(\\.[0-9a-f]{12})?\\.css)(\\.gz|\\.br)?$"));
    return pattern.match(name).hasMatch();
}

bool RemoveStaleGalleryFiles(const QString& folder, const QStringList& current, QString* error)
{
    bool ok = true;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!IsGalleryPageFileName(name) || current.contains(name))
            continue;
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        struct stat st;
        // A link or anything but a regular file is not the gallery's: it stays.
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlink(path.constData()) != 0 && errno != ENOENT) {
            if (error && ok)
                *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(QFile::decodeName(path)),
                                                      QString::fromLocal8Bit(std::strerror(errno)));
            ok = false;
        }
    }
    return ok;
}

bool HoldsGalleryScript(const QString& folder)
{
    // The single script of older galleries, or the first of today's.
    static const QRegularExpression script(QStringLiteral("^gallery(-data)?(\\.[0-9a-f]{12})?\\.js$"));
    const QStringList names = QDir(folder).entryList({QStringLiteral("gallery*.js")}, QDir::Files);
    return std::any_of(names.begin(), names.end(),
                       [](const QString& name) { return script.match(name).hasMatch(); });
}
