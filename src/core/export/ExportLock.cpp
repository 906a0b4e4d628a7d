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
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor releases the lock
    m_fd = -1;
}

// Opens the lock file (never through a link), or the folder itself where no file can be made.
int ExportFolderLock::open(ExportError* error)
{
    const QByteArray path = native(QDir(m_folder).filePath(ExportLockFileName));
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(native(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        failErrno(error, errno == ELOOP ? fromNative(path) : m_folder, errno);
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
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The file locked must still be the one in the folder: an export that created the
            // folder and failed removes it.
            struct stat held;
            struct stat current;
            const QByteArray path = native(QDir(m_folder).filePath(ExportLockFileName));
            if (::fstat(fd, &held) == 0 &&
                (S_ISDIR(held.st_mode) ||
                 (::lstat(path.constData(), &current) == 0 && sameItem(held, current)))) {
                m_fd = fd;
                return true;
            }
            ::close(fd);
            continue;
        }
        const int e = errno;
        ::close(fd);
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
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return false;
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
    ::unlink((folder + '/' + lockName).constData());
    release();
    if (::rmdir(folder.constData()) != 0)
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
