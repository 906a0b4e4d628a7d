// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file system steps of a gallery's publication: removing a tree without following links,
// syncing, and the leftovers (the commit itself is the classic export's).

#include <QString>
#include <QStringList>

// Removes a file, a link or a folder tree, never following a link. True when all is gone.
bool RemoveTreeNoFollow(const QString& path);

// Flushes to disk the files written into folder and the folder's entries. A few files are
// flushed one by one; many at once by flushing the whole file system, which costs less than
// thousands of single flushes but also waits for what others wrote there.
bool SyncFolderFiles(const QString& folder, const QStringList& written, QString* error);

// Flushes a folder's own entries (the renames done in it) to disk.
bool SyncFolderEntries(const QString& folder, QString* error);
