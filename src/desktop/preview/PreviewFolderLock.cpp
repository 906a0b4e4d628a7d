// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/preview/PreviewFolderLock.h"

#include <QDir>
#include <QFile>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr time_t SettledSeconds = 60;

int openFolder(const QString& folder)
{
    return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Whether the folder is ours, unlocked and settled: then it is removed, under the lock taken
// here so that no other start removes it at the same time.
bool removeIfAbandoned(const QString& folder)
{
    const int fd = openFolder(folder);
    if (fd < 0)
        return false;
    struct stat st;
    const bool candidate = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
                           std::time(nullptr) - st.st_mtime >= SettledSeconds;
    bool removed = false;
    if (candidate && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        removed = QDir(folder).removeRecursively(); // a link to covers goes, never the covers
    ::close(fd);
    return removed;
}

} // namespace

PreviewFolderLock::PreviewFolderLock(const QString& folder) : m_fd(openFolder(folder))
{
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

PreviewFolderLock::~PreviewFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int RemoveAbandonedPreviewFolders(const QString& tempFolder)
{
    int removed = 0;
    const QDir temp(tempFolder);
    const QStringList names = temp.entryList({PreviewFolderPrefix + QLatin1Char('*')},
                                             QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : names)
        removed += removeIfAbandoned(temp.filePath(name)) ? 1 : 0;
    return removed;
}
