// SPDX-License-Identifier: GPL-3.0-or-later
// The mending of a folder where an export or a gallery's publication was killed, and the tell of
// a pictures folder that is the user's own.

#include "core/export/ExportCommit.h"

#include "core/catalogue/CatalogueText.h"
#include "core/common/ToolLanguage.h"
#include "core/export/CommitSteps.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace exportfs;
using namespace commitsteps;

namespace
{

// putBackOlderPictures runs once for each of these names.
const QStringList PicturesFolderNames{CoversFolderName, QStringLiteral("thumbs")};

// Opening "." below folderFd gives a fresh fd for fdopendir to own, so folderFd stays open. A
// failure answers an empty list. "." and ".." are listed too, but no pattern here matches them.
QStringList hiddenEntryNames(int folderFd)
{
    QStringList names;
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            names << fromNative(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

// Puts back the older pictures when a kill between the two renames left the folder without them.
void putBackOlderPictures(const Folder& folder, const QString& picturesName, QStringList* warnings)
{
    // Matches the ".NAME.old-TAG" names hiddenSibling builds with kind "old". The name is escaped
    // so its characters match literally.
    const QRegularExpression olderCopy(
        QStringLiteral("^\\.%1\\.old-[0-9a-f]{8}$").arg(QRegularExpression::escape(picturesName)));
    const QByteArray dest = native(picturesName);
    struct stat st;
    // Acts only when the pictures folder is truly absent: if it exists, or the lookup fails for
    // any reason other than ENOENT, nothing is touched.
    if (::fstatat(folder.fd, dest.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return;
    QByteArray newest;
    struct timespec newestTime = {};
    for (const QString& name : hiddenEntryNames(folder.fd)) {
        if (!olderCopy.match(name).hasMatch() ||
            ::fstatat(folder.fd, native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(st.st_mode))
            continue;
        // Several older copies may remain. It takes the one whose status changed last; on a tie
        // the first one listed is kept.
        if (newest.isEmpty() || st.st_ctim.tv_sec > newestTime.tv_sec ||
            (st.st_ctim.tv_sec == newestTime.tv_sec && st.st_ctim.tv_nsec > newestTime.tv_nsec)) {
            newest = native(name);
            newestTime = st.st_ctim;
        }
    }
    // Only the covers folder is recorded after the rename; thumbs is put back unrecorded.
    if (!newest.isEmpty() && ::renameat(folder.fd, newest.constData(), folder.fd, dest.constData()) == 0) {
        // The copy put back is ours (its hidden name says so): the next export may replace it.
        if (picturesName == CoversFolderName)
            recordPictures(folder, picturesName, {idAt(folder.fd, dest)});
        // Flushes the folder so the rename survives a power cut.
        syncFolderFd(folder.fd);
        if (warnings)
            *warnings
                << (picturesName == CoversFolderName
                        ? ToolLanguage::text("%1: put back the older copy of the covers that an "
                                             "interrupted export had left hidden",
                                             "%1 : l'ancienne copie des jaquettes, qu'un export interrompu "
                                             "avait laissée cachée, a été remise en place")
                        : ToolLanguage::text("%1: put back the older copy of the thumbnails that an "
                                             "interrupted export had left hidden",
                                             "%1 : l'ancienne copie des vignettes, qu'un export interrompu "
                                             "avait laissée cachée, a été remise en place"))
                       .arg(folder.pathOf(picturesName));
    }
}

} // namespace

// A missing folder has nothing to mend and answers true. Any other open failure is reported.
bool RecoverExportFolder(const QString& folderPath, QStringList* warnings, ExportError* error)
{
    const int fd = ::open(native(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || failErrno(error, folderPath, errno);
    const bool ok = RecoverExportFolder(fd, folderPath, warnings, error);
    ::close(fd);
    return ok;
}

bool RecoverExportFolder(int folderFd, const QString& folderPath, QStringList* warnings, ExportError* error)
{
    // The capture is the journal's eight-digit tag, which rollForward receives.
    static const QRegularExpression journalPattern(QStringLiteral("^\\.filmstash-commit-([0-9a-f]{8})$"));
    // Matches the hidden ".NAME.new-TAG" and ".NAME.old-TAG" copies of the site's files (with
    // their .gz and .br forms) and half-written journals. A finished journal, with no ".new"
    // suffix, does not match.
    static const QRegularExpression leftover(
        QStringLiteral("^\\.((index\\.html|indexL\\.html|mef_films\\.css|Jaquettes|thumbs|"
                       "(index\\.html|gallery(\\.[0-9a-f]{12})?\\.(css|js)|"
                       "gallery-(data|cards|list|detail|start)(\\.[0-9a-f]{12})?\\.js|"
                       "films(-[0-9]+)?(\\.[0-9a-f]{12})?\\.js)"
                       "(\\.gz|\\.br)?)"
                       "\\.(new|old)-[0-9a-f]{8}|"
                       "filmstash-commit-[0-9a-f]{8}\\.new|filmstash-published\\.new)$"));
    const Folder folder{folderFd, QDir::cleanPath(folderPath)};
    for (const QString& name : hiddenEntryNames(folderFd)) {
        const QRegularExpressionMatch match = journalPattern.match(name);
        Journal journal;
        if (!match.hasMatch())
            continue;
        // A journal that cannot be read is unlinked, and recovery goes on with the next name.
        if (!readJournal(folder, native(name), journal)) {
            ::unlinkat(folderFd, native(name).constData(), 0); // never written whole: names nothing
            continue;
        }
        QString warning;
        // Stops at the first journal that is not rolled forward, skipping the put-back and
        // clean-up below.
        if (rollForward(folder, match.captured(1), journal, error, &warning) != Outcome::Done)
            return false;
        if (warnings) {
            *warnings << ToolLanguage::text("%1: finished an export that had been interrupted",
                                            "%1 : un export qui avait été interrompu a été achevé")
                             .arg(folderPath);
            if (!warning.isEmpty())
                *warnings << warning;
        }
    }
    // Must run before the leftover pass, whose pattern also takes ".thumbs.old-TAG" and would
    // remove the copy to put back.
    for (const QString& picturesName : PicturesFolderNames)
        putBackOlderPictures(folder, picturesName, warnings);
    // Every leftover is tried, but only the first failure is stored, because ok turns false with
    // it.
    bool ok = true;
    for (const QString& name : hiddenEntryNames(folderFd)) {
        if (!leftover.match(name).hasMatch())
            continue;
        if (const int e = removeTreeAt(folderFd, native(name)); e != 0 && ok)
            ok = failErrno(error, folder.pathOf(name), e);
    }
    return ok;
}

namespace
{

// Versions before the record wrote none, but always wrote the list page and the style sheet
// beside the covers: a folder holding both and no record at all is a site of ours, whose nightly
// export must go on after an upgrade.
bool isSiteOfAnEarlierVersion(int folderFd)
{
    struct stat st;
    if (::fstatat(folderFd, RecordName, &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return false;
    for (const char* name : {"indexL.html", "mef_films.css"}) {
        if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            return false;
    }
    return true;
}

} // namespace

// A missing covers folder, or one that is a link, is not foreign. A folder is foreign only when
// the record does not name its device and inode and the folder is not an earlier site of ours.
bool IsForeignCoversFolder(int folderFd)
{
    const FileId id = idAt(folderFd, native(CoversFolderName));
    struct stat st;
    if (!id.valid ||
        (::fstatat(folderFd, native(CoversFolderName).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISLNK(st.st_mode)))
        return false;
    return !isRecordedPictures(folderFd, CoversFolderName, id) && !isSiteOfAnEarlierVersion(folderFd);
}
