// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file system steps of a gallery's publication: removing a tree without following links,
// syncing, and the leftovers (the commit itself is the classic export's).

#include "core/export/ExportPosix.h"
#include "gallery/GalleryManifest.h"

#include <QHash>
#include <QString>
#include <QStringList>

struct GalleryPublishResult;

// Removes a file, a link or a folder tree, never following a link. True when all is gone.
bool RemoveTreeNoFollow(const QString& path);

// Flushes to disk the files written into folder and the folder's entries. A few files are
// flushed one by one; many at once by flushing the whole file system, which costs less than
// thousands of single flushes but also waits for what others wrote there.
bool SyncFolderFiles(const QString& folder, const QStringList& written, QString* error);

// Flushes a folder's own entries (the renames done in it) to disk.
bool SyncFolderEntries(const QString& folder, QString* error);

// Whether the folder held open may take the gallery: false, with result's refusal and error, when
// it holds a "thumbs" that no publication of the gallery made (it holds other files than the
// gallery's thumbnails and no list of an older publication), unless replaceForeign, or the classic export's
// table page under the gallery page's name.
bool CheckGalleryFolder(int folderFd, const QString& folder, bool replaceForeign,
                        GalleryPublishResult& result);

// Between the thumbnails' swap and the new page's rename the older page is still shown: links
// into the staged folder the older thumbnails (named by the older list) that the new ones do not
// replace, so that it finds every picture it names. Answers the names linked.
QList<QByteArray> LinkOlderThumbs(int folderFd, const QString& stagedName,
                                  const QHash<QString, ManifestEntry>& older);
// Once the new page is in place: removes them from "thumbs", when it is the folder published.
void UnlinkOlderThumbs(int folderFd, const exportfs::FileId& published, const QList<QByteArray>& names);
