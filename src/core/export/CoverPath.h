// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A cover named by the catalogue is looked for below the covers folder only. Every part of its
// name must be a real folder there, never a link: a link inside the covers folder, or ".." parts
// climbing out of it, could lead to any picture the user can read, which must not be published.
// The classic export's count of missing covers and the gallery's thumbnails follow the same rule.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <sys/stat.h>

// What tells one state of a cover file from another. A cover replaced or rewritten changes at
// least its change time (which no program can set back) or its inode, even when it keeps its
// size and modification time.
struct CoverStamp {
    qint64 size = 0;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    qint64 changedNs = 0;
    quint64 inode = 0;
    bool operator==(const CoverStamp& o) const
    {
        return size == o.size && modifiedNs == o.modifiedNs && changedNs == o.changedNs && inode == o.inode;
    }
    bool operator!=(const CoverStamp& o) const { return !(*this == o); }
};
CoverStamp StampOf(const struct stat& st);

// The parts of a cover's name below the covers folder, read as a browser reads the page's link
// to it: empty and "." parts dropped, and ".." taking away the part before it. Empty when the
// name is empty, holds a NUL character, ends in a folder's way ("/", "/." or "/..") or climbs
// out of the covers folder.
QByteArrayList CoverNameParts(const QString& name);

// What the name finds below the open covers folder, without following any link: st is filled
// and true answered when every part but the last is a real folder and the last one exists
// (whatever its kind). Otherwise false, with errno set.
bool StatCoverBelow(int coversFolder, const QString& name, struct stat* st);

// Opens the cover for reading when it is a regular file reached as above: answers the open file
// (the caller closes it) and fills st, or -1 with errno set (EISDIR, ELOOP, ENOENT and so on).
// A pipe or a device is never opened in a way that could wait.
int OpenCoverBelow(int coversFolder, const QString& name, struct stat* st);

// The same, from the covers folder's path (which may itself be reached through a link).
int OpenCoverBelow(const QString& coversFolder, const QString& name, struct stat* st);
