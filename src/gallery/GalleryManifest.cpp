// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnails list: its place in the user's cache folder, its text, writing it and reading it
// back.

#include "gallery/GalleryManifest.h"

#include "gallery/GalleryThumbnails.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace
{

QByteArray headerLine()
{
    // What the thumbnails were made with: a list of other thumbnails (another box, filter or
    // quality, or made where WebP could or could not be written) is not reused.
    return QStringLiteral("filmstash-gallery-thumbs\t3\t%1x%2\tlanczos3\tq%3\t%4")
        .arg(GalleryThumbMaxWidth)
        .arg(GalleryThumbMaxHeight)
        .arg(GalleryThumbQuality)
        .arg(GalleryWebpAvailable() ? QStringLiteral("webp%1").arg(GalleryThumbWebpQuality)
                                    : QStringLiteral("nowebp"))
        .toUtf8();
}

} // namespace

QByteArray ManifestText(const std::vector<ManifestEntry>& entries)
{
    QByteArray text = headerLine() + '\n';
    for (const ManifestEntry& e : entries) {
        text += QUrl::toPercentEncoding(e.cover) + '\t' + QByteArray::number(e.stamp.size) + '\t' +
                QByteArray::number(e.stamp.modifiedNs) + '\t' + QByteArray::number(e.stamp.changedNs) + '\t' +
                QByteArray::number(e.stamp.inode) + '\t' + QUrl::toPercentEncoding(e.thumb) + '\t' +
                QByteArray::number(e.forms) + '\t' + QByteArray::number(e.width) + '\t' +
                QByteArray::number(e.height) + '\n';
    }
    return text;
}

QHash<QString, ManifestEntry> ParseManifest(const QByteArray& text)
{
    QHash<QString, ManifestEntry> entries;
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 2 || lines.first() != headerLine() || !lines.last().isEmpty())
        return entries;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        bool ok[8] = {};
        if (fields.size() != 9)
            return {};
        ManifestEntry e;
        e.cover = QUrl::fromPercentEncoding(fields.at(0));
        e.stamp.size = fields.at(1).toLongLong(&ok[0]);
        e.stamp.modifiedNs = fields.at(2).toLongLong(&ok[1]);
        e.stamp.changedNs = fields.at(3).toLongLong(&ok[2]);
        e.stamp.inode = fields.at(4).toULongLong(&ok[3]);
        e.thumb = QUrl::fromPercentEncoding(fields.at(5));
        e.forms = fields.at(6).toInt(&ok[4]);
        e.width = fields.at(7).toInt(&ok[5]);
        e.height = fields.at(8).toInt(&ok[6]);
        // A name read back must be one the gallery gives: a plain name inside the folder.
        ok[7] = IsGalleryThumbName(e.thumb) && !e.cover.isEmpty() && (e.forms & ~3) == 0;
        for (const bool fieldOk : ok) {
            if (!fieldOk)
                return {};
        }
        entries.insert(e.cover, e);
    }
    return entries;
}

QString GalleryManifestFolder()
{
    // Without either, Qt would name a folder at the root of the disk.
    if (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME") && qEnvironmentVariableIsEmpty("HOME"))
        return QString();
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : QDir(cache).filePath(QStringLiteral("filmstashhtml"));
}

QString GalleryManifestPath(const QString& listFolder, dev_t device, ino_t inode)
{
    return QDir(listFolder)
        .filePath(QStringLiteral("gallery-%1-%2.tsv").arg(qulonglong(device)).arg(qulonglong(inode)));
}

bool WriteGalleryManifest(const QString& path, const QByteArray& text, QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        QDir().mkpath(QFileInfo(folder).absolutePath()); // the cache folder itself, as the desktop makes it
        // Only its owner reads which covers a catalogue has.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder),
                                                      QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}
