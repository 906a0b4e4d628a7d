// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Exports into one folder take turns: each holds an advisory lock (flock) on the folder itself
// for its whole run, so that nothing of the lock is left in a published folder (but on network
// file systems, which cannot lock a folder: there a lock file stays, as in earlier versions).
// The folder is held open with its lock: a path that leads elsewhere during the run (a link
// switched between two folders) changes nothing for the export, whose every later step works on
// the folder held.

#include "core/export/BoundedFlock.h"
#include "core/export/ExportError.h"

#include <QString>
#include <functional>

// The lock file that earlier versions kept in the folder, removed once the folder is locked; the
// lock itself where a folder cannot be locked.
inline const QString ExportLockFileName = QStringLiteral(".filmstash-export.lock");

class ExportFolderLock
{
public:
    // Where the lock is taken: on the folder itself, or, where the file system cannot lock a
    // folder (network file systems), on the lock file in it, which then stays.
    enum class LockPlace { Folder, LockFile };

    ExportFolderLock() = default;
    explicit ExportFolderLock(LockPlace place) : m_place(place) {}
    ExportFolderLock(const ExportFolderLock&) = delete;
    ExportFolderLock& operator=(const ExportFolderLock&) = delete;
    ~ExportFolderLock();

    // Takes the lock of the existing folder, waiting up to waitSeconds for another export to
    // end. onWait is called once, when the lock is taken by someone else; stop is asked whenever
    // the wait wakes up (every tenth of a second, or only on a signal caught: see wakeUps) and
    // ends the wait when it answers true. On failure error is a Locked failure naming the folder
    // (also when stopped), or the system's reason.
    bool acquire(const QString& folder, double waitSeconds, ExportError* error,
                 const std::function<void()>& onWait = {}, const std::function<bool()>& stop = {},
                 WakeUps wakeUps = WakeUps::Periodically);
    // Tries once, without waiting.
    bool tryAcquire(const QString& folder, ExportError* error);
    void release();
    bool held() const { return m_folderFd >= 0; }
    // The folder locked, held open while the lock is held (-1 when none).
    int folderFd() const { return m_folderFd; }

    // With the lock held: when the folder is empty (but for a lock file of ours), removes it, then the empty
    // folders above it up to createdFrom (for an export that created them and failed). Answers whether the
    // folder is gone.
    bool removeFolderIfEmpty(const QString& createdFrom = QString());

private:
    static bool stillInPlace(int folderFd, int lockFd);
    void removeEarlierLockFile();
    LockPlace m_place = LockPlace::Folder;
    QString m_folder;
    int m_folderFd = -1;
    int m_lockFileFd = -1; // the lock file locked instead of the folder, or -1
};
