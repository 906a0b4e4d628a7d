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
    if (m_folderFd >= 0)
        ::close(m_folderFd); // closing the last descriptor releases the lock
    m_folderFd = -1;
}

bool ExportFolderLock::tryAcquire(const QString& folder, ExportError* error)
{
    return acquire(folder, 0, error);
}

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
        int result = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (result == EWOULDBLOCK && waitSeconds > 0) {
            if (!told && onWait)
                onWait();
            told = true;
            const double left = waitSeconds - double(waited.elapsed()) / 1000;
            result = left > 0 ? FlockWithin(fd, left, wakeUps, stop) : EWOULDBLOCK;
        }
        if (result == 0) {
            // An export that created the folder and failed removes it: the folder locked must
            // still be one.
            struct stat held;
            if (::fstat(fd, &held) == 0 && held.st_nlink > 0) {
                m_folderFd = fd;
                removeEarlierLockFile();
                return true;
            }
            ::close(fd);
            continue;
        }
        ::close(fd);
        if (result != EWOULDBLOCK && result != EINTR)
            return failErrno(error, m_folder, result);
        ExportError locked = ExportError::of(ExportError::Locked, m_folder);
        locked.waitedSeconds = int(waited.elapsed() / 1000);
        return fail(error, locked);
    }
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
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            empty = false;
    }
    ::closedir(dir);
    if (!empty)
        return false;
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
