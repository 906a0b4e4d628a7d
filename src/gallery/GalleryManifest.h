// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The list of a gallery's thumbnails: for each cover, its size, modification and change times and
// inode when its thumbnail was made, so that the next publication makes again only the
// thumbnails of covers that changed (or were replaced by a file of the same size and time). It
// names the catalogue's files and their times, which are nobody's business on the web: it is
// kept out of the published folder, in the user's cache folder.

#include "core/export/CoverPath.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <sys/types.h>
#include <vector>

// The thumbnails folder of a gallery, and the list's name inside it where older publications
// kept it (read once, for reuse, then no longer published).
inline const QString GalleryThumbsFolderName = QStringLiteral("thumbs");
inline const QString GalleryManifestName = QStringLiteral("manifest.tsv");

// The folder the lists are kept in: "filmstashhtml" in the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache); "" when there is none.
QString GalleryManifestFolder();
// The list of the gallery folder of that identity, in listFolder: named after the folder's
// device and inode, so that it follows the folder when it is renamed or moved on its disk.
QString GalleryManifestPath(const QString& listFolder, dev_t device, ino_t inode);
// Writes the list whole (or leaves the older one), making its folder, readable by its owner only,
// when missing. False, with "path: reason", on failure.
bool WriteGalleryManifest(const QString& path, const QByteArray& text, QString* error);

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
