// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The steps that the commit of an export and the mending of a folder share: the journal, the
// hidden names of staged and older entries, and finishing a commit that the journal describes.
// Every step works on the folder held open (folderFd), never on its path.

#include "core/export/ExportError.h"
#include "core/export/ExportPosix.h"

#include <QString>
#include <QStringList>

namespace commitsteps
{

// What the journal of a commit holds: the folder of pictures it swaps ("Jaquettes", "thumbs")
// with the identity of the staged copy, so that a later run can tell whether the swap was done,
// and the names of the staged files.
struct Journal {
    QString picturesName;
    exportfs::FileId pictures;
    QStringList files;
};

// The folder held, and how it is named in messages.
struct Folder {
    int fd = -1;
    QString shown;
    QString pathOf(const QString& name) const { return shown + QLatin1Char('/') + name; }
};

// ".NAME.KIND-TAG"
QByteArray hiddenName(const QString& name, const char* kind, const QString& tag);
QByteArray journalName(const QString& tag);

bool stepMayRun(int step);

bool writeJournal(const Folder& folder, const QString& tag, const Journal& journal, ExportError* error);
bool readJournal(const Folder& folder, const QByteArray& name, Journal& journal);

enum class Outcome { Done, Untouched, Midway };

// Puts the staged pictures in place unless a run did it already. swapped tells whether the older
// copy now stands under the staged name (one swap) rather than under ".NAME.old-TAG".
Outcome placePictures(const Folder& folder, const QString& tag, const Journal& journal, ExportError* error,
                      bool* swapped = nullptr);

// Finishes the commit that the journal describes after a kill: each step skips what is done.
Outcome rollForward(const Folder& folder, const QString& tag, const Journal& journal, ExportError* error,
                    QString* warning);

// After the renames: the folder flushed (a failure only warns), the journal removed, then the
// older pictures removed (warning when they stay).
void finishCommit(const Folder& folder, const QString& tag, const Journal& journal, QString* warning);

// The record of the pictures folders our publications made, kept beside them (never inside
// what is published): "NAME DEVICE INODE" lines. recordPictures answers 0 or the errno.
inline const char RecordName[] = ".filmstash-published";
int recordPictures(const Folder& folder, const QString& name, const std::vector<exportfs::FileId>& ids);
bool isRecordedPictures(int folderFd, const QString& name, const exportfs::FileId& id);

} // namespace commitsteps
