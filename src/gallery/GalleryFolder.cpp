// SPDX-License-Identifier: GPL-3.0-or-later
// The file system steps of a gallery's publication, on POSIX calls so that no link is followed
// where something is removed and every step's failure is known.

#include "gallery/GalleryFolder.h"

#include "gallery/GalleryManifest.h"
#include "gallery/GalleryPublish.h"
#include "gallery/GalleryThumbnails.h"

#include "core/export/ExportPosix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

bool failErrno(QString* error, const QString& path, int errorNumber)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                              QString::fromLocal8Bit(std::strerror(errorNumber)));
    return false;
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

int removeEntry(const char* path, const struct stat*, int type, struct FTW*)
{
    // Whatever cannot be removed is seen at the end, when the tree is still there.
    (void)(type == FTW_DP ? ::rmdir(path) : ::unlink(path));
    return 0;
}

bool exists(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

} // namespace

bool RemoveTreeNoFollow(const QString& path)
{
    const QByteArray name = native(path);
    if (!exists(name))
        return true;
    ::nftw(name.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return !exists(name);
}

bool SyncFolderFiles(const QString& folder, const QStringList& written, QString* error)
{
    constexpr qsizetype OneByOne = 64;
    if (written.size() > OneByOne) {
        const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return failErrno(error, folder, errno);
        const bool ok = ::syncfs(fd) == 0;
        const int syncError = errno;
        ::close(fd);
        return ok || failErrno(error, folder, syncError);
    }
    for (const QString& file : written) {
        const int fd = ::open(native(file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return failErrno(error, file, errno);
        const bool ok = ::fdatasync(fd) == 0 || errno == EINVAL;
        const int syncError = errno;
        ::close(fd);
        if (!ok)
            return failErrno(error, file, syncError);
    }
    return SyncFolderEntries(folder, error);
}

bool SyncFolderEntries(const QString& folder, QString* error)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failErrno(error, folder, errno);
    // A file system that cannot sync a folder (EINVAL) has nothing to flush.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int syncError = errno;
    ::close(fd);
    return ok || failErrno(error, folder, syncError);
}

namespace
{

bool refuse(GalleryPublishResult& result, const QString& path, const QString& reason)
{
    result.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

// Whether the folder held open as thumbsFd (closed here) is a gallery's: it holds only
// thumbnails under the names the gallery gives them, or the list that older publications kept
// there (beside thumbnails named otherwise).
bool isGalleryThumbsFolder(int thumbsFd)
{
    DIR* dir = ::fdopendir(thumbsFd);
    if (!dir) {
        ::close(thumbsFd);
        return false;
    }
    bool onlyThumbnails = true;
    bool olderList = false;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        struct stat st;
        const bool regular =
            ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        olderList = olderList || (regular && name == GalleryManifestName);
        onlyThumbnails = onlyThumbnails && regular && IsGalleryThumbFileName(name);
    }
    ::closedir(dir);
    return onlyThumbnails || olderList;
}

} // namespace

// What the folder holds that the gallery must not replace: a "thumbs" that no publication of the
// gallery made (it holds something else than thumbnails: the list that says so is kept out of
// the published folder, and may be lost), unless told to replace it, or the classic export's
// table page under the gallery page's name.
bool CheckGalleryFolder(int folderFd, const QString& folder, bool replaceForeign,
                        GalleryPublishResult& result)
{
    const auto has = [folderFd](const QString& name) {
        return exportfs::idAt(folderFd, QFile::encodeName(name)).valid;
    };
    struct stat st;
    const QByteArray thumbs = QFile::encodeName(GalleryThumbsFolderName);
    const bool thumbsStands =
        ::fstatat(folderFd, thumbs.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(st.st_mode);
    const int thumbsFd =
        thumbsStands && S_ISDIR(st.st_mode)
            ? ::openat(folderFd, thumbs.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
            : -1;
    const bool ours = thumbsFd >= 0 && isGalleryThumbsFolder(thumbsFd);
    if (thumbsStands && !ours && !replaceForeign) {
        result.refusal = GalleryRefusal::ForeignThumbs;
        return refuse(
            result, QDir(folder).filePath(GalleryThumbsFolderName),
            QStringLiteral("a folder that no publication of the gallery made; it is left as it is"));
    }
    if (has(QStringLiteral("index.html")) &&
        (has(QStringLiteral("indexL.html")) || has(QStringLiteral("mef_films.css")))) {
        result.refusal = GalleryRefusal::ClassicPages;
        return refuse(result, QDir(folder).filePath(QStringLiteral("index.html")),
                      QStringLiteral("the classic export's table page; the gallery would replace it"));
    }
    return true;
}

QList<QByteArray> LinkOlderThumbs(int folderFd, const QString& stagedName,
                                  const QHash<QString, ManifestEntry>& older)
{
    QList<QByteArray> linked;
    const int thumbsFd = ::openat(folderFd, QFile::encodeName(GalleryThumbsFolderName).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int stagedFd = ::openat(folderFd, QFile::encodeName(stagedName).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    for (const ManifestEntry& entry : older) {
        for (const QString& file : GalleryThumbFileNames(entry.thumb, entry.forms)) {
            const QByteArray name = QFile::encodeName(file);
            if (thumbsFd < 0 || stagedFd < 0 || name.isEmpty() || name.contains('/') ||
                name.startsWith('.') || exportfs::idAt(stagedFd, name).valid)
                continue;
            if (::linkat(thumbsFd, name.constData(), stagedFd, name.constData(), 0) == 0)
                linked << name;
        }
    }
    for (const int fd : {thumbsFd, stagedFd}) {
        if (fd >= 0)
            ::close(fd);
    }
    return linked;
}

void UnlinkOlderThumbs(int folderFd, const exportfs::FileId& published, const QList<QByteArray>& names)
{
    const int thumbsFd = ::openat(folderFd, QFile::encodeName(GalleryThumbsFolderName).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (thumbsFd < 0)
        return;
    struct stat st;
    // Only from the thumbnails just published: the next publication makes its folder afresh.
    if (::fstat(thumbsFd, &st) == 0 && exportfs::idOf(st) == published) {
        for (const QByteArray& name : names)
            ::unlinkat(thumbsFd, name.constData(), 0);
    }
    ::close(thumbsFd);
}

bool RemoveGalleryLeftovers(const QString& folder, const QStringList& pageFileNames, QString* error,
                            const QString& keep)
{
    static const QRegularExpression leftover(QStringLiteral("^\\.(.+)\\.(new|old)-[0-9a-f]{8}$"));
    const QByteArray path = native(folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return errno == ENOENT || failErrno(error, folder, errno);
    std::vector<QString> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            names.push_back(QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    bool ok = true;
    const QString thumbs = QDir(folder).filePath(GalleryThumbsFolderName);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = leftover.match(name);
        const QString full = QDir(folder).filePath(name);
        if (!match.hasMatch() || full == keep)
            continue;
        const QString of = match.captured(1);
        const bool old = match.captured(2) == QLatin1String("old");
        if (of == GalleryThumbsFolderName && old && !exists(native(thumbs))) {
            // Cut off between the two renames: the older thumbnails are the gallery's, put back.
            if (::rename(native(full).constData(), native(thumbs).constData()) != 0 && ok)
                ok = failErrno(error, full, errno);
            continue;
        }
        const bool ours = of == GalleryThumbsFolderName || (!old && pageFileNames.contains(of));
        if (ours && !RemoveTreeNoFollow(full) && ok)
            ok = failErrno(error, full, ENOTEMPTY);
    }
    return ok;
}
