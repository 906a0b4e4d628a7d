// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Exports into one folder take turns: each holds an advisory lock (flock) on a small file of
// ours inside the folder for its whole run. The file stays: removing it would let a later
// export lock a new file while an older one still holds the removed one.
// The folder itself is held open with its lock: a path that leads elsewhere during the run (a
// link switched between two folders) changes nothing for the export, whose every later step
// works on the folder held.

#include "core/export/ExportError.h"

#include <QString>
#include <functional>

inline const QString ExportLockFileName = QStringLiteral(".filmstash-export.lock");

class ExportFolderLock
{
public:
    ExportFolderLock() = default;
    ExportFolderLock(const ExportFolderLock&) = delete;
    ExportFolderLock& operator=(const ExportFolderLock&) = delete;
    ~ExportFolderLock();

    // Takes the lock of the existing folder, waiting up to waitSeconds for another export to
    // end. onWait is called once, when the lock is taken by someone else; stop is asked while
    // waiting and ends the wait when it answers true. On failure error is a Locked failure
    // naming the folder (also when stopped), or the system's reason. A folder that cannot hold
    // the lock file (read-only) is locked itself.
    bool acquire(const QString& folder, double waitSeconds, ExportError* error,
                 const std::function<void()>& onWait = {}, const std::function<bool()>& stop = {});
    // Tries once, without waiting.
    bool tryAcquire(const QString& folder, ExportError* error);
    void release();
    bool held() const { return m_fd >= 0; }
    // The folder locked, held open while the lock is held (-1 when none).
    int folderFd() const { return m_folderFd; }

    // With the lock held: when the folder holds nothing but the lock file, removes both, then
    // the empty folders above it up to createdFrom (for an export that created them and
    // failed). Answers whether the folder is gone.
    bool removeFolderIfEmpty(const QString& createdFrom = QString());

private:
    int open(ExportError* error);
    QString m_folder;
    int m_fd = -1;
    int m_folderFd = -1; // opened just before the lock file, so that both are of one folder
};
