// SPDX-License-Identifier: GPL-3.0-or-later
// The covers copy: listing the package's covers, staging the copy beside the published one and
// reusing the covers that did not change since the last export.

#include "core/export/CoversCopy.h"

#include "core/catalogue/CatalogueText.h"
#include "core/export/CoverFileCopy.h"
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
    CoverStamp stamp; // a file's, as listed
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
            entries.push_back({rel, true, {}});
            if (!listTree(root, rel, entries, skipped, total, error)) {
                ::close(folderFd);
                return false;
            }
        } else if (S_ISREG(st.st_mode)) {
            entries.push_back({rel, false, StampOf(st)});
            total += st.st_size;
        } else {
            skipped << fromNative(rel);
        }
    }
    ::close(folderFd);
    return true;
}

// Takes the older copy's file into the new copy when it was copied from the source as it is now.
// Answers whether it did; where it cannot, the cover is copied.
bool reuseOlderFile(const CopyFolders& folders, const Entry& entry)
{
    const char* relative = entry.relative.constData();
    return OlderCopyMatches(folders.older, entry.relative, entry.stamp) &&
           ::linkat(folders.older, relative, folders.fresh, relative, 0) == 0;
}

// Whether the older copy at older holds exactly the entries listed from the source: the same
// folders, and files copied from the sources as they are now, and nothing else.
bool olderCopyIsTheSame(const QByteArray& older, const std::vector<Entry>& entries)
{
    std::vector<Entry> olderEntries;
    QStringList olderOthers;
    qint64 olderTotal = 0;
    if (!listTree(older, QByteArray(), olderEntries, olderOthers, olderTotal, nullptr) ||
        !olderOthers.isEmpty() || olderEntries.size() != entries.size())
        return false;
    const int olderFolder = ::open(older.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    bool same = olderFolder >= 0;
    for (size_t i = 0; same && i < entries.size(); ++i) {
        const Entry& a = entries[i];
        const Entry& b = olderEntries[i];
        same = a.relative == b.relative && a.folder == b.folder &&
               (a.folder || OlderCopyMatches(olderFolder, a.relative, a.stamp));
    }
    if (olderFolder >= 0)
        ::close(olderFolder);
    return same;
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
                                       const CopyProgressFn& progress, const QString& tag, bool refresh)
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
    m_coversDone = 0;
    m_coversTotal = 0;
    for (const Entry& entry : entries)
        m_coversTotal += entry.folder ? 0 : 1;

    // Republishing covers that did not change at all: the older copy already is the new one.
    if (!refresh && destExists && S_ISDIR(destStat.st_mode) && olderCopyIsTheSame(destPath, entries)) {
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
    CopyFolders folders;
    folders.sourcePath = sourcePath;
    folders.method = m_method;
    folders.source = ::open(sourcePath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    folders.fresh = ::open(fresh.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folders.source < 0 || folders.fresh < 0) {
        failErrno(&result.error, folders.source < 0 ? source : dest, errno);
        discard();
        return result;
    }
    // Only a real folder of an earlier export lends its files, never one reached through a link.
    if (!refresh && destExists && S_ISDIR(destStat.st_mode))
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
        ++m_coversDone; // counted as it begins, so that the last one shows all done
        if (reuseOlderFile(folders, entry)) {
            ++result.files;
            ++result.reused;
            done += entry.stamp.size;
            if (progress && !progress(done, qMax(done, total))) {
                discard();
                result.cancelled = true;
                return result;
            }
            continue;
        }
        const CopyOutcome outcome = CopyCoverFile(folders, entry.relative, shownTo, done, total, progress,
                                                  written < FilesSyncedOneByOne, &result.error);
        switch (outcome) {
        case CopyOutcome::Copied:
            ++result.files;
            ++written;
            break;
        case CopyOutcome::Skipped:
            result.skipped << fromNative(entry.relative);
            break;
        case CopyOutcome::Refused:
            result.refused << fromNative(entry.relative);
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
                                  const CopyProgressFn& progress, bool refresh)
{
    StagedCovers covers;
    const QString tag = NewExportTag();
    CoversCopyResult result = covers.prepare(source, destFolder, progress, tag, refresh);
    if (!result.ok || covers.nothingToDo())
        return result;
    ExportCommit commit(destFolder, tag);
    if (!commit.run(&covers, {}, &result.error))
        result.ok = false;
    result.warning = commit.warning();
    return result;
}
