// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The list of thumbnails kept inside the gallery's thumbnails folder: for each cover, its size,
// modification and change times and inode when its thumbnail was made, so that the next
// publication makes again only the thumbnails of covers that changed (or were replaced by a
// file of the same size and time).

#include "core/export/CoverPath.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

// The thumbnails folder of a gallery, and the list's name inside it.
inline const QString GalleryThumbsFolderName = QStringLiteral("thumbs");
inline const QString GalleryManifestName = QStringLiteral("manifest.tsv");

struct ManifestEntry {
    QString cover;    // relative to the covers folder
    CoverStamp stamp; // the cover file the thumbnail was made from
    QString thumb;    // the thumbnail's JPEG name in the folder, after its content
    int forms = 0;    // its other forms (GalleryThumbForm flags)
    int width = 0;
    int height = 0;
};

// The list as text: a first line naming the format and the thumbnails' box and quality, then one
// line per cover, its fields separated by tabs (the cover name percent-encoded).
QByteArray ManifestText(const std::vector<ManifestEntry>& entries);

// The entries of a list, by cover name. A list of another format, box or quality, or one that
// cannot be read whole, gives none: every thumbnail is then made again.
QHash<QString, ManifestEntry> ParseManifest(const QByteArray& text);
