// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a cover below the covers folder one real folder at a time.

#include "core/export/CoverPath.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

CoverStamp StampOf(const struct stat& st)
{
    constexpr qint64 Billion = 1000000000;
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * Billion + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * Billion + st.st_ctim.tv_nsec, quint64(st.st_ino)};
}

QByteArrayList CoverNameParts(const QString& name)
{
    if (name.isEmpty() || name.contains(QChar(0)))
        return {};
    const QStringList written = name.split(u'/');
    // "a.jpg/" or "a.jpg/." asks the browser for a folder, never for the file.
    const QString& last = written.constLast();
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return {};
    QByteArrayList parts;
    for (const QString& part : written) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty())
                return {}; // above the covers folder
            parts.removeLast();
            continue;
        }
        parts << QFile::encodeName(part);
    }
    return parts;
}

namespace
{

// Opens the folder that holds the last part, one real folder at a time. Answers a descriptor
// the caller closes (a duplicate of root when the name has one part), or -1 with errno set.
int openParentBelow(int root, const QByteArrayList& parts)
{
    int folder = ::fcntl(root, F_DUPFD_CLOEXEC, 0);
    for (qsizetype i = 0; folder >= 0 && i + 1 < parts.size(); ++i) {
        const int next =
            ::openat(folder, parts.at(i).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int openError = errno;
        ::close(folder);
        folder = next;
        errno = openError;
    }
    return folder;
}

} // namespace

bool StatCoverBelow(int coversFolder, const QString& name, struct stat* st)
{
    const QByteArrayList parts = CoverNameParts(name);
    if (parts.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    const int folder = openParentBelow(coversFolder, parts);
    if (folder < 0)
        return false;
    const bool found = ::fstatat(folder, parts.last().constData(), st, AT_SYMLINK_NOFOLLOW) == 0;
    const int statError = errno;
    ::close(folder);
    errno = statError;
    return found;
}

int OpenCoverBelow(int coversFolder, const QString& name, struct stat* st)
{
    const QByteArrayList parts = CoverNameParts(name);
    if (parts.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    const int folder = openParentBelow(coversFolder, parts);
    if (folder < 0)
        return -1;
    // Non-blocking, so that a pipe put in a cover's place never holds the export up.
    const int file =
        ::openat(folder, parts.last().constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    int openError = errno;
    ::close(folder);
    if (file >= 0 && ::fstat(file, st) == 0 && S_ISREG(st->st_mode) &&
        ::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK) == 0)
        return file;
    if (file >= 0) {
        openError = S_ISDIR(st->st_mode) ? EISDIR : EINVAL;
        ::close(file);
    }
    errno = openError;
    return -1;
}

int OpenCoverBelow(const QString& coversFolder, const QString& name, struct stat* st)
{
    const int folder =
        ::open(QFile::encodeName(coversFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return -1;
    const int file = OpenCoverBelow(folder, name, st);
    const int openError = errno;
    ::close(folder);
    errno = openError;
    return file;
}
