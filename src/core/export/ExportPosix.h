// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small POSIX helpers shared by the export's files: native paths, hidden temporary names,
// whole writes, flushes to disk, tree removal that never follows a link nor crosses a mount,
// and identities of files (device and inode).

#include "core/export/ExportError.h"

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

namespace exportfs
{

QByteArray native(const QString& path);
QString fromNative(const QByteArray& path);

// Eight hexadecimal digits for the name of a temporary file or folder.
QString randomTag();
// The hidden temporary name beside path: ".NAME.KIND-TAG".
QString hiddenSibling(const QString& path, const char* kind, const QString& tag);

// Stores the failure in error (when given) and answers false, so that callers can return it.
bool fail(ExportError* error, const ExportError& failure);
bool failErrno(ExportError* error, const QString& path, int errorNumber);

bool writeAll(int fd, const char* data, qint64 size, int& errorNumber);
// Flushes the file's data to disk; files that cannot be flushed (EINVAL, EROFS) are no failure.
bool syncData(int fd, int& errorNumber);
// Flushes a folder's entries to disk, so that renames and removals in it survive a power cut.
// Answers 0 or the errno.
int syncFolder(const QByteArray& folder);
// The same for a folder held open.
int syncFolderFd(int folderFd);
// Flushes the whole file system that holds path (after many files were written). 0 or the errno.
int syncFileSystem(const QByteArray& path);

// How many folder flushes and file-system flushes this process made: the tests count them.
struct SyncCounts {
    int folders = 0;
    int fileSystems = 0;
};
SyncCounts syncCounts();

// Removes a file, a link or a folder tree, never following a link and never entering another
// mount (a mount point inside the tree is left with EBUSY). Answers the first errno met (0 when
// all is gone).
int removeTree(const QByteArray& path);
// The same for the entry name of the folder held open as parentFd.
int removeTreeAt(int parentFd, const QByteArray& name);

// A path made absolute and clean, with every link of its existing part resolved: the part that
// does not exist yet is appended as written.
QString resolvedPath(const QString& path);
// Whether the clean absolute path is folder or lies inside it, by the names.
bool isInside(const QString& path, const QString& folder);

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool valid = false;
    bool operator==(const FileId& o) const
    {
        return valid && o.valid && device == o.device && inode == o.inode;
    }
};
FileId idOf(const struct stat& st);
// The identity of what path names, following links (statFollow) or not.
FileId idOfPath(const QByteArray& path, bool follow);

// The identity of the entry name of the folder held open as folderFd, never following a link.
FileId idAt(int folderFd, const QByteArray& name);

bool sameItem(const struct stat& a, const struct stat& b);

// Whether the two entries of the folder held open are regular files (never followed links) with
// the same permissions and the same bytes.
bool sameFileContentAt(int folderFd, const QByteArray& name, const QByteArray& otherName);

} // namespace exportfs
