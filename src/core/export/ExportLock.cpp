// SPDX-License-Identifier: GPL-3.0-or-later
// The lock that makes exports into one folder take turns.

#include "core/export/ExportLock.h"

#include "core/export/ExportPosix.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace exportfs;

ExportFolderLock::~ExportFolderLock()
{
    release();
}

void ExportFolderLock::release()
{
    // Closing the last descriptor releases the lock.
    if (m_lockFileFd >= 0)
        ::close(m_lockFileFd);
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_lockFileFd = -1;
    m_folderFd = -1;
}

bool ExportFolderLock::tryAcquire(const QString& folder, ExportError* error)
{
    return acquire(folder, 0, error);
}

namespace
{

// Network file systems (NFS, SMB) lock with byte-range locks, which need a file open for writing:
// a folder cannot be locked there.
bool folderLockUnsupported(int errorNumber)
{
    return errorNumber == EBADF || errorNumber == ENOLCK || errorNumber == EINVAL ||
           errorNumber == EOPNOTSUPP;
}

} // namespace

bool ExportFolderLock::acquire(const QString& folder, double waitSeconds, ExportError* error,
                               const std::function<void()>& onWait, const std::function<bool()>& stop,
                               WakeUps wakeUps)
{
    release();
    m_folder = folder;
    QElapsedTimer waited;
    waited.start();
    bool told = false;
    for (;;) {
        const int fd = ::open(native(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return failErrno(error, m_folder, errno);
        int lockFd = fd;
        int result = m_place == LockPlace::Folder ? (::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno) : EBADF;
        // Where the folder cannot be locked, exports take turns on a lock file in it, which then stays.
        if (folderLockUnsupported(result)) {
            lockFd = ::openat(fd, native(ExportLockFileName).constData(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (lockFd < 0) {
                const int e = errno;
                ::close(fd);
                return failErrno(error, e == ELOOP ? QDir(m_folder).filePath(ExportLockFileName) : m_folder,
                                 e);
            }
            result = ::flock(lockFd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        }
        const auto closeBoth = [&] {
            if (lockFd != fd)
                ::close(lockFd);
            ::close(fd);
        };
        if (result == EWOULDBLOCK && waitSeconds > 0) {
            if (!told && onWait)
                onWait();
            told = true;
            const double left = waitSeconds - double(waited.elapsed()) / 1000;
            result = left > 0 ? FlockWithin(lockFd, left, wakeUps, stop) : EWOULDBLOCK;
        }
        if (result == 0) {
            if (stillInPlace(fd, lockFd)) {
                m_folderFd = fd;
                m_lockFileFd = lockFd != fd ? lockFd : -1;
                if (lockFd == fd)
                    removeEarlierLockFile();
                return true;
            }
            closeBoth();
            continue;
        }
        closeBoth();
        if (result != EWOULDBLOCK && result != EINTR)
            return failErrno(error, m_folder, result);
        ExportError locked = ExportError::of(ExportError::Locked, m_folder);
        locked.waitedSeconds = int(waited.elapsed() / 1000);
        return fail(error, locked);
    }
}

// An export that created the folder and failed removes it, with its lock file: the folder locked
// must still be one, and the file locked the one in it.
bool ExportFolderLock::stillInPlace(int folderFd, int lockFd)
{
    struct stat held;
    if (::fstat(folderFd, &held) != 0 || held.st_nlink == 0)
        return false;
    if (lockFd == folderFd)
        return true;
    struct stat current;
    return ::fstat(lockFd, &held) == 0 &&
           ::fstatat(folderFd, native(ExportLockFileName).constData(), &current, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameItem(held, current);
}

// Earlier versions locked an empty file of theirs in the folder and left it there. It goes once
// no export of such a version holds it; one that cannot be removed is left for a later run.
void ExportFolderLock::removeEarlierLockFile()
{
    const QByteArray name = native(ExportLockFileName);
    const int fd = ::openat(m_folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat file;
    struct stat entry;
    if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_size == 0 &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(m_folderFd, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && sameItem(file, entry))
        ::unlinkat(m_folderFd, name.constData(), 0);
    ::close(fd);
}

bool ExportFolderLock::removeFolderIfEmpty(const QString& createdFrom)
{
    if (m_folderFd < 0)
        return false;
    const QByteArray folder = native(m_folder);
    const int listFd = ::openat(m_folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return false;
    }
    bool empty = true;
    const QByteArray lockName = native(ExportLockFileName);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0 &&
            (m_lockFileFd < 0 || lockName != entry->d_name))
            empty = false;
    }
    ::closedir(dir);
    if (!empty)
        return false;
    if (m_lockFileFd >= 0)
        ::unlinkat(m_folderFd, lockName.constData(), 0);
    // The path is removed only while it still leads to the folder held.
    struct stat held;
    struct stat atPath;
    const bool same = ::fstat(m_folderFd, &held) == 0 && ::lstat(folder.constData(), &atPath) == 0 &&
                      sameItem(held, atPath);
    // Removed while still locked, so that a waiting export finds it gone rather than taking it.
    if (!same || ::rmdir(folder.constData()) != 0) {
        release();
        return false;
    }
    release();
    const QString top = QDir::cleanPath(QDir(createdFrom).absolutePath());
    QString current = QDir::cleanPath(QDir(m_folder).absolutePath());
    while (!createdFrom.isEmpty() && current != top && current.startsWith(top + QLatin1Char('/'))) {
        current = QFileInfo(current).absolutePath();
        if (::rmdir(native(current).constData()) != 0)
            break;
    }
    return true;
}
