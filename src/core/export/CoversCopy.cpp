// SPDX-License-Identifier: GPL-3.0-or-later
// The covers copy: listing the package's covers, staging the copy beside the published one and
// reusing the covers that did not change since the last export.

#include "core/export/CoversCopy.h"

#include "core/catalogue/CatalogueText.h"
#include "core/export/ExportCommit.h"
#include "core/export/ExportPosix.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace exportfs;

namespace
{

// A file of the copy: its path relative to the source, and whether it is a folder.
struct Entry {
    QByteArray relative;
    bool folder = false;
    qint64 size = 0;
    struct timespec modified = {};
};

// Lists the tree under root (not following links inside it) into entries, folders before their
// content; links and special files go to skipped.
bool listTree(const QByteArray& root, const QByteArray& relative, std::vector<Entry>& entries,
              QStringList& skipped, qint64& total, ExportError* error)
{
    const QByteArray folder = relative.isEmpty() ? root : root + '/' + relative;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return failErrno(error, fromNative(folder), errno);
    std::vector<QByteArray> names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError)
        return failErrno(error, fromNative(folder), readError);
    std::sort(names.begin(), names.end());
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return failErrno(error, fromNative(folder), errno);
    for (const QByteArray& name : names) {
        const QByteArray rel = relative.isEmpty() ? name : relative + '/' + name;
        struct stat st;
        if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            const int e = errno;
            ::close(folderFd);
            return failErrno(error, fromNative(root + '/' + rel), e);
        }
        if (S_ISDIR(st.st_mode)) {
            entries.push_back({rel, true, 0, {}});
            if (!listTree(root, rel, entries, skipped, total, error)) {
                ::close(folderFd);
                return false;
            }
        } else if (S_ISREG(st.st_mode)) {
            entries.push_back({rel, false, qint64(st.st_size), st.st_mtim});
            total += st.st_size;
        } else {
            skipped << fromNative(rel);
        }
    }
    ::close(folderFd);
    return true;
}

enum class CopyOutcome { Copied, Skipped, Failed, Cancelled };

// Copies one regular file and gives the copy the source's modification time; a file that has
// become something else since the listing is skipped. done grows by the bytes copied; progress
// may cancel. Errors about the written file name shownTo, where the file will stand once the
// copy is in place, rather than the hidden folder.
// The folders are open: the source, the hidden new copy and the older copy (-1 when none); the
// file is named by its path relative to them.
struct Folders {
    int source = -1;
    int fresh = -1;
    int older = -1;
    QByteArray sourcePath;
    ~Folders()
    {
        for (const int fd : {source, fresh, older}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
};

CopyOutcome copyFile(const Folders& folders, const QByteArray& relative, const QString& shownTo, qint64& done,
                     qint64 total, const CopyProgressFn& progress, bool syncNow, ExportError* error)
{
    const QByteArray from = folders.sourcePath + '/' + relative;
    const int in =
        ::openat(folders.source, relative.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        if (errno == ELOOP)
            return CopyOutcome::Skipped; // became a link since the listing
        failErrno(error, fromNative(from), errno);
        return CopyOutcome::Failed;
    }
    struct stat st;
    if (::fstat(in, &st) != 0) {
        failErrno(error, fromNative(from), errno);
        ::close(in);
        return CopyOutcome::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(in);
        return CopyOutcome::Skipped;
    }
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
    const int out =
        ::openat(folders.fresh, relative.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        failErrno(error, shownTo, errno);
        ::close(in);
        return CopyOutcome::Failed;
    }
    static thread_local std::vector<char> buffer(256 * 1024);
    CopyOutcome outcome = CopyOutcome::Copied;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failErrno(error, fromNative(from), errno);
            outcome = CopyOutcome::Failed;
            break;
        }
        if (n == 0)
            break;
        int writeError = 0;
        if (!writeAll(out, buffer.data(), n, writeError)) {
            failErrno(error, shownTo, writeError);
            outcome = CopyOutcome::Failed;
            break;
        }
        done += n;
        if (progress && !progress(done, qMax(done, total))) {
            outcome = CopyOutcome::Cancelled;
            break;
        }
    }
    ::close(in);
    // The next export compares the modification times to know what changed.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (outcome == CopyOutcome::Copied && ::futimens(out, times) != 0) {
        failErrno(error, shownTo, errno);
        outcome = CopyOutcome::Failed;
    }
    int syncError = 0;
    if (outcome == CopyOutcome::Copied && syncNow && !syncData(out, syncError)) {
        failErrno(error, shownTo, syncError);
        outcome = CopyOutcome::Failed;
    }
    if (::close(out) != 0 && outcome == CopyOutcome::Copied) {
        failErrno(error, shownTo, errno);
        outcome = CopyOutcome::Failed;
    }
    return outcome;
}

// Takes the older copy's file into the new copy when it is the same cover: a regular file of the
// same size and modification time. Answers whether it did; where it cannot, the cover is copied.
bool reuseOlderFile(const Folders& folders, const Entry& entry)
{
    struct stat st;
    const char* relative = entry.relative.constData();
    if (folders.older < 0 || ::fstatat(folders.older, relative, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || qint64(st.st_size) != entry.size ||
        st.st_mtim.tv_sec != entry.modified.tv_sec || st.st_mtim.tv_nsec != entry.modified.tv_nsec)
        return false;
    return ::linkat(folders.older, relative, folders.fresh, relative, 0) == 0;
}

// Whether the older copy at older holds exactly the entries listed from the source: the same
// folders, and regular files of the same sizes and modification times, and nothing else.
bool olderCopyIsTheSame(const QByteArray& older, const std::vector<Entry>& entries)
{
    std::vector<Entry> olderEntries;
    QStringList olderOthers;
    qint64 olderTotal = 0;
    if (!listTree(older, QByteArray(), olderEntries, olderOthers, olderTotal, nullptr) ||
        !olderOthers.isEmpty() || olderEntries.size() != entries.size())
        return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& a = entries[i];
        const Entry& b = olderEntries[i];
        if (a.relative != b.relative || a.folder != b.folder || a.size != b.size ||
            a.modified.tv_sec != b.modified.tv_sec || a.modified.tv_nsec != b.modified.tv_nsec)
            return false;
    }
    return true;
}

// A few copied files are flushed one by one as they are written; past that many, the whole file
// system is flushed once at the end, which costs less than thousands of single flushes.
constexpr qint64 FilesSyncedOneByOne = 64;

// Puts the new copy on disk: its files (unless flushed one by one already) and its folders'
// entries, the reused files included. Answers 0 or the errno.
int syncCopy(const QByteArray& fresh, const std::vector<Entry>& entries, qint64 written)
{
    if (written > FilesSyncedOneByOne)
        return syncFileSystem(fresh);
    if (const int e = syncFolder(fresh); e != 0)
        return e;
    for (const Entry& entry : entries) {
        if (entry.folder) {
            if (const int e = syncFolder(fresh + '/' + entry.relative); e != 0)
                return e;
        }
    }
    return 0;
}

} // namespace

StagedCovers::~StagedCovers()
{
    discard();
}

void StagedCovers::discard()
{
    if (!m_fresh.isEmpty())
        removeTree(m_fresh);
    m_fresh.clear();
}

CoversCopyResult StagedCovers::prepare(const QString& source, const QString& destFolder,
                                       const CopyProgressFn& progress, const QString& tag)
{
    discard();
    m_nothingToDo = false;
    CoversCopyResult result;
    const QByteArray sourcePath = native(QFileInfo(source).absoluteFilePath());
    struct stat sourceStat;
    if (::stat(sourcePath.constData(), &sourceStat) != 0) {
        failErrno(&result.error, source, errno);
        return result;
    }
    if (!S_ISDIR(sourceStat.st_mode)) {
        failErrno(&result.error, source, ENOTDIR);
        return result;
    }
    const QString dest = QDir(destFolder).filePath(CoversFolderName);
    m_dest = dest;
    const QByteArray destPath = native(dest);
    struct stat destStat;
    const bool destExists = ::lstat(destPath.constData(), &destStat) == 0;
    struct stat destTarget;
    if (destExists && ::stat(destPath.constData(), &destTarget) == 0 && sameItem(destTarget, sourceStat)) {
        m_nothingToDo = true; // the covers are already there: they are the catalogue's own
        result.ok = true;
        return result;
    }
    const QString sourceReal = QFileInfo(source).canonicalFilePath();
    if (isInside(resolvedPath(destFolder), sourceReal)) {
        result.error = ExportError::of(ExportError::DestinationInsideCovers, destFolder, sourceReal);
        return result;
    }
    if (destExists && !S_ISLNK(destStat.st_mode) && isInside(sourceReal, resolvedPath(dest))) {
        result.error = ExportError::of(ExportError::ReplacesCatalogue, dest, sourceReal);
        return result;
    }

    // List everything first, so that nothing is copied from a source that cannot be read whole.
    std::vector<Entry> entries;
    qint64 total = 0;
    if (!listTree(sourcePath, QByteArray(), entries, result.skipped, total, &result.error))
        return result;

    // Republishing covers that did not change at all: the older copy already is the new one.
    if (destExists && S_ISDIR(destStat.st_mode) && olderCopyIsTheSame(destPath, entries)) {
        m_nothingToDo = true;
        result.ok = true;
        for (const Entry& entry : entries)
            result.files += entry.folder ? 0 : 1;
        result.reused = result.files;
        result.bytes = total;
        if (progress)
            progress(total, total);
        return result;
    }

    // Build the new copy beside the old one; the commit swaps them, so that a failure half-way
    // leaves the old copy whole.
    const QByteArray fresh = native(hiddenSibling(dest, "new", tag.isEmpty() ? randomTag() : tag));
    if (::mkdir(fresh.constData(), 0777) != 0) {
        failErrno(&result.error, destFolder, errno);
        return result;
    }
    m_fresh = fresh;
    Folders folders;
    folders.sourcePath = sourcePath;
    folders.source = ::open(sourcePath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    folders.fresh = ::open(fresh.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folders.source < 0 || folders.fresh < 0) {
        failErrno(&result.error, folders.source < 0 ? source : dest, errno);
        discard();
        return result;
    }
    // Only a real folder of an earlier export lends its files, never one reached through a link.
    if (destExists && S_ISDIR(destStat.st_mode))
        folders.older = ::open(destPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    qint64 done = 0;
    qint64 written = 0;
    if (progress && !progress(0, total)) {
        discard();
        result.cancelled = true;
        return result;
    }
    for (const Entry& entry : entries) {
        const QString shownTo = dest + QLatin1Char('/') + fromNative(entry.relative);
        if (entry.folder) {
            if (::mkdirat(folders.fresh, entry.relative.constData(), 0777) != 0) {
                failErrno(&result.error, shownTo, errno);
                discard();
                return result;
            }
            continue;
        }
        if (reuseOlderFile(folders, entry)) {
            ++result.files;
            ++result.reused;
            done += entry.size;
            if (progress && !progress(done, qMax(done, total))) {
                discard();
                result.cancelled = true;
                return result;
            }
            continue;
        }
        switch (copyFile(folders, entry.relative, shownTo, done, total, progress,
                         written < FilesSyncedOneByOne, &result.error)) {
        case CopyOutcome::Copied:
            ++result.files;
            ++written;
            break;
        case CopyOutcome::Skipped:
            result.skipped << fromNative(entry.relative);
            break;
        case CopyOutcome::Failed:
            discard();
            return result;
        case CopyOutcome::Cancelled:
            discard();
            result.cancelled = true;
            return result;
        }
    }
    result.bytes = done;
    // The new copy is on disk before it replaces the old one.
    if (const int e = syncCopy(fresh, entries, written); e != 0) {
        failErrno(&result.error, dest, e);
        discard();
        return result;
    }
    result.ok = true;
    return result;
}

CoversCopyResult CopyCoversFolder(const QString& source, const QString& destFolder,
                                  const CopyProgressFn& progress)
{
    StagedCovers covers;
    const QString tag = NewExportTag();
    CoversCopyResult result = covers.prepare(source, destFolder, progress, tag);
    if (!result.ok || covers.nothingToDo())
        return result;
    ExportCommit commit(destFolder, tag);
    if (!commit.run(&covers, {}, &result.error))
        result.ok = false;
    result.warning = commit.warning();
    return result;
}
