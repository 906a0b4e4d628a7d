// SPDX-License-Identifier: GPL-3.0-or-later
// The lock that makes exports into one folder take turns.

#include "core/export/ExportLock.h"

#include "core/export/ExportPosix.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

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
    if (m_fd >= 0 && m_fd != m_folderFd)
        ::close(m_fd); // closing the last descriptor releases the lock
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_fd = -1;
    m_folderFd = -1;
}

// Opens the folder (m_folderFd), then the lock file in it (never through a link), or answers the
// folder itself where no file can be made.
int ExportFolderLock::open(ExportError* error)
{
    m_folderFd = ::open(native(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0) {
        failErrno(error, m_folder, errno);
        return -1;
    }
    const QByteArray name = native(ExportLockFileName);
    int fd = ::openat(m_folderFd, name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = m_folderFd;
    if (fd < 0) {
        const int e = errno;
        failErrno(error, e == ELOOP ? QDir(m_folder).filePath(ExportLockFileName) : m_folder, e);
        ::close(m_folderFd);
        m_folderFd = -1;
    }
    return fd;
}

bool ExportFolderLock::tryAcquire(const QString& folder, ExportError* error)
{
    return acquire(folder, 0, error);
}

bool ExportFolderLock::acquire(const QString& folder, double waitSeconds, ExportError* error,
                               const std::function<void()>& onWait, const std::function<bool()>& stop)
{
    release();
    m_folder = folder;
    QElapsedTimer waited;
    waited.start();
    bool told = false;
    for (;;) {
        const int fd = open(error);
        if (fd < 0)
            return false;
        const auto closeBoth = [&] {
            if (fd != m_folderFd)
                ::close(fd);
            ::close(m_folderFd);
            m_folderFd = -1;
        };
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The file locked must still be the one in the folder: an export that created the
            // folder and failed removes it.
            struct stat held;
            struct stat current;
            if (::fstat(fd, &held) == 0 &&
                (S_ISDIR(held.st_mode) || (::fstatat(m_folderFd, native(ExportLockFileName).constData(),
                                                     &current, AT_SYMLINK_NOFOLLOW) == 0 &&
                                           sameItem(held, current)))) {
                m_fd = fd;
                return true;
            }
            closeBoth();
            continue;
        }
        const int e = errno;
        closeBoth();
        if (e != EWOULDBLOCK && e != EINTR)
            return failErrno(error, m_folder, e);
        if (waited.elapsed() >= qint64(waitSeconds * 1000) || (stop && stop())) {
            ExportError locked = ExportError::of(ExportError::Locked, m_folder);
            locked.waitedSeconds = int(waited.elapsed() / 1000);
            return fail(error, locked);
        }
        if (!told && onWait)
            onWait();
        told = true;
        QThread::msleep(20);
    }
}

bool ExportFolderLock::removeFolderIfEmpty(const QString& createdFrom)
{
    if (m_fd < 0)
        return false;
    const QByteArray folder = native(m_folder);
    const int listFd = ::openat(m_folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return false;
    }
    bool onlyLock = true;
    const QByteArray lockName = native(ExportLockFileName);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0 &&
            lockName != entry->d_name)
            onlyLock = false;
    }
    ::closedir(dir);
    if (!onlyLock)
        return false;
    ::unlinkat(m_folderFd, lockName.constData(), 0);
    // The path is removed only while it still leads to the folder held.
    struct stat held;
    struct stat atPath;
    const bool same = ::fstat(m_folderFd, &held) == 0 && ::lstat(folder.constData(), &atPath) == 0 &&
                      sameItem(held, atPath);
    release();
    if (!same || ::rmdir(folder.constData()) != 0)
        return false;
    const QString top = QDir::cleanPath(QDir(createdFrom).absolutePath());
    QString current = QDir::cleanPath(QDir(m_folder).absolutePath());
    while (!createdFrom.isEmpty() && current != top && current.startsWith(top + QLatin1Char('/'))) {
        current = QFileInfo(current).absolutePath();
        if (::rmdir(native(current).constData()) != 0)
            break;
    }
    return true;
}
