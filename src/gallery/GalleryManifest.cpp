// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnails list's text: writing it and reading it back.

#include "gallery/GalleryManifest.h"

#include "gallery/GalleryThumbnails.h"

#include <QList>
#include <QUrl>

namespace
{

QByteArray headerLine()
{
    return QStringLiteral("filmstash-gallery-thumbs\t2\t%1x%2\tq%3")
        .arg(GalleryThumbMaxWidth)
        .arg(GalleryThumbMaxHeight)
        .arg(GalleryThumbQuality)
        .toUtf8();
}

// A thumbnail name read back must stay a plain name inside the folder.
bool plainName(const QString& name)
{
    return !name.contains(u'/') && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

QByteArray ManifestText(const std::vector<ManifestEntry>& entries)
{
    QByteArray text = headerLine() + '\n';
    for (const ManifestEntry& e : entries) {
        text += QUrl::toPercentEncoding(e.cover) + '\t' + QByteArray::number(e.stamp.size) + '\t' +
                QByteArray::number(e.stamp.modifiedNs) + '\t' + QByteArray::number(e.stamp.changedNs) + '\t' +
                QByteArray::number(e.stamp.inode) + '\t' + QUrl::toPercentEncoding(e.thumb) + '\t' +
                QByteArray::number(e.width) + '\t' + QByteArray::number(e.height) + '\n';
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
        bool ok[7] = {};
        if (fields.size() != 8)
            return {};
        ManifestEntry e;
        e.cover = QUrl::fromPercentEncoding(fields.at(0));
        e.stamp.size = fields.at(1).toLongLong(&ok[0]);
        e.stamp.modifiedNs = fields.at(2).toLongLong(&ok[1]);
        e.stamp.changedNs = fields.at(3).toLongLong(&ok[2]);
        e.stamp.inode = fields.at(4).toULongLong(&ok[3]);
        e.thumb = QUrl::fromPercentEncoding(fields.at(5));
        e.width = fields.at(6).toInt(&ok[4]);
        e.height = fields.at(7).toInt(&ok[5]);
        ok[6] = plainName(e.thumb) && !e.thumb.isEmpty() && !e.cover.isEmpty();
        for (const bool fieldOk : ok) {
            if (!fieldOk)
                return {};
        }
        entries.insert(e.cover, e);
    }
    return entries;
}
