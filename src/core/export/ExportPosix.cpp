// SPDX-License-Identifier: GPL-3.0-or-later
// Small POSIX helpers shared by the export's files.

#include "core/export/ExportPosix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace exportfs
{

// Converts a path to the bytes the system calls take, with Qt's file-name encoding; fromNative
// below turns listed names back into QString.
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString fromNative(const QByteArray& path)
{
    return QFile::decodeName(path);
}

// Formats the 32-bit random number as lowercase hex, zero-padded to eight digits: 0x1a2b gives
// "00001a2b". That matches the [0-9a-f]{8} tags the recovery looks for.
QString randomTag()
{
    return QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// For path "/site/thumbs", kind "new" and tag "00001a2b" this gives "/site/.thumbs.new-00001a2b".
// It sits in the same folder, so a later rename onto path stays within one file system.
QString hiddenSibling(const QString& path, const char* kind, const QString& tag)
{
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.%1.%2-%3").arg(info.fileName(), QLatin1String(kind), tag);
}

// Always answers false, so a caller can write "return fail(...)". A null error only drops the
// details.
bool fail(ExportError* error, const ExportError& failure)
{
    if (error)
        *error = failure;
    return false;
}

bool failErrno(ExportError* error, const QString& path, int errorNumber)
{
    return fail(error, ExportError::system(path, errorNumber));
}

// A write may take fewer bytes than asked, so it loops until size reaches 0. Each call asks at
// most 1 << 30 bytes. EINTR is retried. A write of 0 bytes is reported as EIO, so the loop cannot
// spin forever.
bool writeAll(int fd, const char* data, qint64 size, int& errorNumber)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(qMin<qint64>(size, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            errorNumber = errno;
            return false;
        }
        if (n == 0) {
            errorNumber = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// errno is read straight after fdatasync, before any other call can change it.
bool syncData(int fd, int& errorNumber)
{
    if (::fdatasync(fd) == 0 || errno == EINVAL || errno == EROFS)
        return true;
    errorNumber = errno;
    return false;
}

namespace
{
// Atomic, so flushes made from several threads are all counted.
std::atomic<int> folderSyncs{0};
std::atomic<int> fileSystemSyncs{0};
} // namespace

SyncCounts syncCounts()
{
    return SyncCounts{folderSyncs.load(), fileSystemSyncs.load()};
}

// The path must name a folder (O_DIRECTORY). A failed open returns its errno without counting a
// flush.
int syncFileSystem(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ++fileSystemSyncs;
    const int result = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

int syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Unlike syncFileSystem, a failed open still counts as a folder flush, so the count is of
    // attempts.
    if (fd < 0) {
        ++folderSyncs;
        return errno;
    }
    const int result = syncFolderFd(fd);
    ::close(fd);
    return result;
}

// EINVAL and EROFS count as success, as in syncData.
int syncFolderFd(int folderFd)
{
    ++folderSyncs;
    if (::fsync(folderFd) != 0 && errno != EINVAL && errno != EROFS)
        return errno;
    return 0;
}

namespace
{

// Whether the folder is the root of a mount (a bind mount included), so that a removal stops there.
bool isMountRoot(int parentFd, const char* name)
{
    // Answers false when statx fails or when the file system does not report the mount-root
    // attribute (the mask bit is clear).
    struct statx sx;
    if (::statx(parentFd, name, AT_SYMLINK_NOFOLLOW, 0, &sx) != 0)
        return false;
    return (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

// Declared ahead because removeContent and removeEntryAt call each other for nested folders.
int removeEntryAt(int parentFd, const char* name, unsigned char type, dev_t device);

// Removes everything in the open folder fd. Answers the first errno met.
int removeContent(int fd, dev_t device)
{
    // fdopendir takes ownership of the fd it is given, and closedir closes it. The dup leaves the
    // caller's fd open for the removals below.
    const int listFd = ::dup(fd);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        const int e = errno;
        if (listFd >= 0)
            ::close(listFd);
        return e;
    }
    // All names are gathered before any removal, so no entry is unlinked while the directory
    // stream is still being read.
    std::vector<std::pair<QByteArray, unsigned char>> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(QByteArray(entry->d_name), entry->d_type);
    }
    ::closedir(dir);
    // Carries on past a failure so that as much as possible is removed, but reports only the first
    // errno.
    int firstError = 0;
    for (const auto& [name, type] : names) {
        const int e = removeEntryAt(fd, name.constData(), type, device);
        if (e && !firstError)
            firstError = e;
    }
    return firstError;
}

// Removes the entry name of the folder parentFd: a file or a link at once (the listing's type
// saves looking it up), a folder after its content.
int removeEntryAt(int parentFd, const char* name, unsigned char type, dev_t device)
{
    // Trusts the listing's type for non-folders. DT_UNKNOWN (file systems that leave d_type empty)
    // and EISDIR (the entry became a folder) fall through to fstatat. ENOENT counts as already
    // removed.
    if (type != DT_DIR && type != DT_UNKNOWN) {
        if (::unlinkat(parentFd, name, 0) == 0 || errno == ENOENT)
            return 0;
        if (errno != EISDIR)
            return errno;
    }
    struct stat st;
    if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parentFd, name, 0) == 0 || errno == ENOENT ? 0 : errno;
    // A different st_dev means another file system is mounted here. isMountRoot also catches a
    // bind mount of the same device.
    if (st.st_dev != device || isMountRoot(parentFd, name))
        return EBUSY; // another file system is mounted here: what it holds is not ours to remove
    // O_NOFOLLOW refuses to enter a link that replaced the folder after the fstatat above.
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int firstError = fd < 0 ? errno : removeContent(fd, device);
    if (fd >= 0)
        ::close(fd);
    // The folder itself is still tried when its content failed; rmdir then fails too, but the
    // first error kept is the content's.
    if (::unlinkat(parentFd, name, AT_REMOVEDIR) != 0 && errno != ENOENT && !firstError)
        firstError = errno;
    return firstError;
}

} // namespace

// lstat takes the device of the top entry; removal never leaves that device. A missing path
// answers 0.
int removeTree(const QByteArray& path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    return removeEntryAt(AT_FDCWD, path.constData(), DT_UNKNOWN, st.st_dev);
}

int removeTreeAt(int parentFd, const QByteArray& name)
{
    struct stat st;
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    return removeEntryAt(parentFd, name.constData(), DT_UNKNOWN, st.st_dev);
}

// "/home/u/site/new/sub", where only /home/u/site exists and is a link to /srv/site, gives
// "/srv/site/new/sub". The walk stops at a dangling link (its canonical path is empty, so it stays
// as written) or at the root.
QString resolvedPath(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList rest;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        if (info.isSymLink()) // a dangling link: where it leads is unknown
            break;
        const QString parent = info.absolutePath();
        if (parent == existing)
            break;
        rest.prepend(info.fileName());
        existing = parent;
    }
    QString real = QFileInfo(existing).canonicalFilePath();
    if (real.isEmpty())
        real = existing;
    for (const QString& name : rest)
        real = QDir::cleanPath(real + QLatin1Char('/') + name);
    return real;
}

// "/a/bc" is not inside "/a/b", because the prefix must end in '/'. Both paths are expected clean,
// as resolvedPath returns them.
bool isInside(const QString& path, const QString& folder)
{
    if (folder == QLatin1String("/"))
        return true;
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

FileId idOf(const struct stat& st)
{
    return FileId{st.st_dev, st.st_ino, true};
}

// On a failed stat the FileId stays invalid, and an invalid FileId never compares equal, even to
// itself.
FileId idOfPath(const QByteArray& path, bool follow)
{
    struct stat st;
    if ((follow ? ::stat(path.constData(), &st) : ::lstat(path.constData(), &st)) != 0)
        return FileId();
    return idOf(st);
}

FileId idAt(int folderFd, const QByteArray& name)
{
    struct stat st;
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return FileId();
    return idOf(st);
}

// Compares device and inode only; there is no validity flag here.
bool sameItem(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

namespace
{

// Reads up to size bytes, as many as the file holds; -1 on an error.
ssize_t readFully(int fd, char* buffer, size_t size)
{
    // Loops over short reads and EINTR, so it returns fewer than size bytes only at end of file.
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}

} // namespace

bool sameFileContentAt(int folderFd, const QByteArray& name, const QByteArray& otherName)
{
    // O_NOFOLLOW makes a link fail to open, and O_NONBLOCK keeps a FIFO from blocking the open.
    // Both then answer false through the checks below.
    const int first = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const int second =
        ::openat(folderFd, otherName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat a;
    struct stat b;
    // Checks stay cheap before any read: both must be regular files with equal size and equal
    // permission bits, setuid, setgid and sticky included.
    bool same = first >= 0 && second >= 0 && ::fstat(first, &a) == 0 && ::fstat(second, &b) == 0 &&
                S_ISREG(a.st_mode) && S_ISREG(b.st_mode) && a.st_size == b.st_size &&
                (a.st_mode & 07777) == (b.st_mode & 07777);
    constexpr size_t Chunk = 256 * 1024;
    // Buffers are allocated only when the content is worth comparing.
    QByteArray bufferA(same ? qsizetype(Chunk) : 0, Qt::Uninitialized);
    QByteArray bufferB(same ? qsizetype(Chunk) : 0, Qt::Uninitialized);
    while (same) {
        const ssize_t n = readFully(first, bufferA.data(), Chunk);
        const ssize_t m = readFully(second, bufferB.data(), Chunk);
        same = n >= 0 && n == m && std::memcmp(bufferA.constData(), bufferB.constData(), size_t(n)) == 0;
        // A short chunk marks end of file. A 600 KiB pair reads 256, 256, then 88 KiB. An exact
        // 512 KiB pair ends on a third read of 0 bytes, where memcmp of nothing keeps same true.
        if (n < ssize_t(Chunk))
            break;
    }
    // Closes whichever of the two opens succeeded, even when the other failed.
    for (const int fd : {first, second}) {
        if (fd >= 0)
            ::close(fd);
    }
    return same;
}

} // namespace exportfs
