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
    return QStringLiteral("filmstash-gallery-thumbs\t1\t%1x%2\tq%3")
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
        text += QUrl::toPercentEncoding(e.cover) + '\t' + QByteArray::number(e.size) + '\t' +
                QByteArray::number(e.mtimeNs) + '\t' + QUrl::toPercentEncoding(e.thumb) + '\t' +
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
        bool ok[5] = {};
        if (fields.size() != 6)
            return {};
        ManifestEntry e;
        e.cover = QUrl::fromPercentEncoding(fields.at(0));
        e.size = fields.at(1).toLongLong(&ok[0]);
        e.mtimeNs = fields.at(2).toLongLong(&ok[1]);
        e.thumb = QUrl::fromPercentEncoding(fields.at(3));
        e.width = fields.at(4).toInt(&ok[2]);
        e.height = fields.at(5).toInt(&ok[3]);
        ok[4] = plainName(e.thumb) && !e.thumb.isEmpty() && !e.cover.isEmpty();
        for (const bool fieldOk : ok) {
            if (!fieldOk)
                return {};
        }
        entries.insert(e.cover, e);
    }
    return entries;
}
