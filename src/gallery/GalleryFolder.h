// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file system steps of a gallery's publication: hidden staging folders, removing a tree
// without following links, syncing, swapping two folders in one step, and the leftovers.

#include <QString>
#include <QStringList>

// Creates an empty hidden folder ".NAME.new-XXXXXXXX" in folder; path receives its path.
bool MakeHiddenFolder(const QString& folder, const QString& name, QString* path, QString* error);

// Removes a file, a link or a folder tree, never following a link. True when all is gone.
bool RemoveTreeNoFollow(const QString& path);

// Flushes to disk the files written into folder and the folder's entries. A few files are
// flushed one by one; many at once by flushing the whole file system, which costs less than
// thousands of single flushes but also waits for what others wrote there.
bool SyncFolderFiles(const QString& folder, const QStringList& written, QString* error);

// Flushes a folder's own entries (the renames done in it) to disk.
bool SyncFolderEntries(const QString& folder, QString* error);

// Puts the folder fresh at target. When something stands at target, the two are swapped in one
// step where the file system can (the older one is then at fresh's path); elsewhere the older one
// is renamed to a hidden ".NAME.old-XXXXXXXX" first. older receives where the older one now is,
// or "" when there was none. On failure nothing has moved.
bool PutFolderInPlace(const QString& fresh, const QString& target, QString* older, QString* error);

// Undoes PutFolderInPlace: the older folder back at target, the fresh one back at fresh.
bool TakeFolderBack(const QString& fresh, const QString& target, const QString& older);
