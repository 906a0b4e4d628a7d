// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One cover of the covers copy: copied whole (copied again when it changes meanwhile), checked
// when it is a drawing, and marked with what the source was, so that the next export knows
// whether the copy may be reused.

#include "core/export/CoverPath.h"
#include "core/export/CoversCopy.h"
#include "core/export/ExportError.h"

#include <QByteArray>
#include <QString>

// The folders of a copy, open: the source, the hidden new copy and the older copy (-1 when none).
// A file is named by its path relative to them.
struct CopyFolders {
    int source = -1;
    int fresh = -1;
    int older = -1;
    QByteArray sourcePath;
    CoverCopyMethod method = CoverCopyMethod::Kernel;
    CopyFolders() = default;
    CopyFolders(const CopyFolders&) = delete;
    CopyFolders& operator=(const CopyFolders&) = delete;
    ~CopyFolders();
};

enum class CopyOutcome { Copied, Skipped, Refused, Failed, Cancelled };

// How often a cover that changes while it is copied is copied again before it is given up.
constexpr int CopiesOfAChangingCover = 3;

// Copies one regular file into the new copy with ordinary permissions and the source's
// modification time, and marks it with the source's stamp. A file that has become something
// else since the listing is Skipped; a drawing that is not inert is Refused (not copied). A file
// that changes while it is copied is copied again from its start, up to CopiesOfAChangingCover
// times, then Failed: published, it would be torn. done grows by the bytes copied; progress may
// cancel. Errors about the written file name shownTo, where the file will stand once the copy is
// in place, rather than the hidden folder; syncNow flushes the file to disk at once.
CopyOutcome CopyCoverFile(const CopyFolders& folders, const QByteArray& relative, const QString& shownTo,
                          qint64& done, qint64 total, const CopyProgressFn& progress, bool syncNow,
                          ExportError* error);

// Whether the older copy's file at relative was copied from the source as it is now (stamp):
// a regular file of the same size and modification time, marked with the same inode and change
// time. A file of a copy made where marks cannot be kept is never taken for the same.
bool OlderCopyMatches(int olderFolder, const QByteArray& relative, const CoverStamp& stamp);
