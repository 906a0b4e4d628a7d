// SPDX-License-Identifier: GPL-3.0-or-later
// Staging a gallery: the destination checks and lock, the older publication's leftovers and
// thumbnails list, the thumbnails (GalleryCoverThumbs) and the page's files; then the commit.

#include "gallery/GalleryPublish.h"

#include "core/catalogue/CatalogueText.h"
#include "gallery/GalleryCompress.h"
#include "gallery/GalleryCoverThumbs.h"
#include "gallery/GalleryFolder.h"
#include "gallery/GalleryManifest.h"
#include "gallery/GalleryStaleFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool fail(QString* error, const QString& path, const QString& reason)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

QByteArray readSmallFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return QByteArray();
    return file.readAll();
}

} // namespace

StagedGallery::~StagedGallery()
{
    discard();
}

void StagedGallery::discard()
{
    m_files.clear(); // each removes its temporary file
    // Only the folder staged here: after a failed commit that could not put everything back,
    // the staged name may hold the older thumbnails, which the next publication removes.
    const QByteArray stagedName = QFile::encodeName(QFileInfo(m_staged).fileName());
    if (!m_staged.isEmpty() && m_lock.held() && exportfs::idAt(m_lock.folderFd(), stagedName) == m_stagedId)
        exportfs::removeTreeAt(m_lock.folderFd(), stagedName);
    m_staged.clear();
    m_stagedId = exportfs::FileId();
    if (!m_createdFrom.isEmpty())
        m_lock.removeFolderIfEmpty(m_createdFrom);
    m_createdFrom.clear();
    m_lock.release();
}

GalleryPublishResult StagedGallery::prepare(const FilmList& films, const QString& package,
                                            const QString& folder, const GallerySettings& settings,
                                            const GalleryPublishOptions& options)
{
    discard();
    GalleryPublishResult result;
    const QString coversFolder = QDir(package).filePath(CoversFolderName);
    const QString thumbsFolder = QDir(folder).filePath(GalleryThumbsFolderName);
    if (!CheckExportDestination(folder, package, false, &result.failure)) {
        result.error = result.failure.text();
        return result;
    }
    // The covers folder or the catalogue file may be reached through a link or a mount even
    // where the package itself is not: the older thumbnails are removed after the swap.
    for (const QString& guarded : {package, coversFolder, QDir(package).filePath(CatalogueFileName)}) {
        if (LiesWithin(guarded, thumbsFolder)) {
            result.failure = ExportError::of(ExportError::ReplacesCatalogue, thumbsFolder,
                                             QDir(package).filePath(CatalogueFileName));
            fail(&result.error, thumbsFolder, QStringLiteral("replacing it would remove the catalogue"));
            return result;
        }
    }
    if (!takeFolder(folder, options, result))
        return result;
    const QHash<QString, ManifestEntry> older = readOlderList(thumbsFolder, options.listFolder);
    const QByteArray stagedName =
        QFile::encodeName(QStringLiteral(".%1.new-%2").arg(GalleryThumbsFolderName, m_tag));
    if (::mkdirat(m_lock.folderFd(), stagedName.constData(), 0777) != 0) {
        result.error = ExportError::system(m_folder, errno).text();
        discard();
        return result;
    }
    m_staged = QDir(m_folder).filePath(QFile::decodeName(stagedName));
    m_stagedId = exportfs::idAt(m_lock.folderFd(), stagedName);

    CoverThumbsPlan plan{coversFolder,    thumbsFolder,    m_staged,        older,
                         options.refresh, options.threads, options.progress};
    StagedCoverThumbs thumbs = StageCoverThumbs(films, plan);
    if (thumbs.end != StagedCoverThumbs::End::Done) {
        if (thumbs.end == StagedCoverThumbs::End::WriteFailed)
            result.error = published(thumbs.writeError);
        result.cancelled = thumbs.end == StagedCoverThumbs::End::Cancelled;
        discard();
        return result;
    }
    for (const QString& unreadable : thumbs.unreadable)
        result.unreadable << published(unreadable);
    result.missing = thumbs.missing;
    result.made = thumbs.made;
    result.reused = thumbs.reused;
    keepOlderThumbs(older);
    m_list = ManifestText(thumbs.list);
    // Reused thumbnails are on disk already: only what was written now is flushed.
    if (!SyncFolderFiles(m_staged, thumbs.written, &result.error) ||
        !stagePageFiles(films, thumbs.perFilm, settings, &result.error)) {
        result.error = published(result.error);
        discard();
        return result;
    }
    result.ok = true;
    return result;
}

// The folder made where missing and locked; a publication killed midway finished, older
// thumbnails cut off mid-swap put back before they are read, and the folder's contents checked.
bool StagedGallery::takeFolder(const QString& folder, const GalleryPublishOptions& options,
                               GalleryPublishResult& result)
{
    ExportError failure;
    bool stopped = false;
    const auto stop = [&] { return stopped = options.progress && !options.progress(0, 0); };
    if (!MakeFolderPath(folder, &failure, &m_createdFrom) ||
        !m_lock.acquire(folder, options.waitSeconds, &failure, options.onWait, stop, options.waitWakeUps)) {
        result.cancelled = stopped;
        result.error = stopped ? QString() : failure.text();
        if (!stopped)
            result.failure = failure;
        if (!m_createdFrom.isEmpty())
            QDir().rmdir(m_createdFrom); // made just now, and still empty unless another run uses it
        m_createdFrom.clear();
        return false;
    }
    m_folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    m_tag = NewExportTag();
    const int folderFd = m_lock.folderFd();
    QStringList mended;
    if (!RecoverExportFolder(folderFd, m_folder, &mended, &failure) ||
        !CheckGalleryFolder(folderFd, m_folder, options.replaceForeign, result)) {
        if (result.error.isEmpty())
            result.error = failure.text();
        discard();
        return false;
    }
    return true;
}

// The thumbnails' list kept for this folder, or the one an older publication kept in its
// thumbnails. Remembers where this publication's list goes.
QHash<QString, ManifestEntry> StagedGallery::readOlderList(const QString& thumbsFolder,
                                                           const QString& chosenFolder)
{
    struct stat folderStat;
    const QString listFolder = chosenFolder.isEmpty() ? GalleryManifestFolder() : chosenFolder;
    m_listPath = listFolder.isEmpty() || ::fstat(m_lock.folderFd(), &folderStat) != 0
                     ? QString()
                     : GalleryManifestPath(listFolder, folderStat.st_dev, folderStat.st_ino);
    constexpr qint64 LargestList = 256 * 1024 * 1024;
    const QHash<QString, ManifestEntry> older = ParseManifest(readSmallFile(m_listPath, LargestList));
    if (!older.isEmpty())
        return older;
    return ParseManifest(readSmallFile(QDir(thumbsFolder).filePath(GalleryManifestName), LargestList));
}

// The page's files, written whole beside their places; index.html is renamed into place last,
// so that a visitor never gets a page whose other files are not there yet.
bool StagedGallery::stagePageFiles(const FilmList& films, const std::vector<GalleryThumb>& thumbs,
                                   const GallerySettings& settings, QString* error)
{
    std::vector<GalleryFile> files = GalleryPageFiles(films, thumbs, settings);
    for (GalleryFile& twin : GalleryCompressedTwins(files))
        files.push_back(std::move(twin));
    std::stable_partition(files.begin(), files.end(),
                          [](const GalleryFile& f) { return f.name != QLatin1String("index.html"); });
    for (const GalleryFile& file : files) {
        const QString clean = QDir::cleanPath(file.name);
        if (clean.isEmpty() || clean.startsWith(u'/') || clean.startsWith(QLatin1String("..")) ||
            clean.contains(u'/'))
            return fail(error, file.name, QStringLiteral("not a name inside the gallery folder"));
        const QString path = QDir(m_folder).filePath(clean);
        ExportError failure;
        StagedFile staged;
        if (!staged.begin(path, &failure, m_tag, m_lock.folderFd()) ||
            !staged.append(file.bytes.constData(), file.bytes.size(), &failure) || !staged.finish(&failure)) {
            *error = failure.text();
            return false;
        }
        m_files.push_back(std::move(staged));
    }
    return GalleryMatchTwinTimes(files, m_files, error);
}

bool StagedGallery::commit(QString* error)
{
    if (m_staged.isEmpty())
        return fail(error, m_folder, QStringLiteral("no gallery was prepared"));
    std::vector<StagedFile*> files;
    QStringList placed;
    for (StagedFile& file : m_files) {
        files.push_back(&file);
        placed << QFileInfo(file.path()).fileName();
    }
    ExportCommit commit(m_lock.folderFd(), m_folder, m_tag);
    ExportError failure;
    const bool committed = commit.run(GalleryThumbsFolderName, m_stagedId, files, &failure);
    m_warning = commit.warning();
    if (!committed) {
        if (error)
            *error = failure.text();
        discard();
        return false;
    }
    m_files.clear();
    // What an older page had and this one has not: a stale twin would be sent in a file's place.
    QString staleError;
    RemoveStaleGalleryFiles(m_folder, placed, &staleError);
    m_staged.clear();
    m_createdFrom.clear();
    removeOlderThumbs();
    keepList();
    m_lock.release();
    return true;
}

// The list is written once the gallery is in place, so that it never names thumbnails that are
// not published. Without it the next publication makes the thumbnails again: a warning only.
void StagedGallery::keepList()
{
    QString listError;
    if (m_listPath.isEmpty())
        listError = QStringLiteral(
            "no cache folder to keep the thumbnails' list in (HOME and XDG_CACHE_HOME are unset)");
    else if (WriteGalleryManifest(m_listPath, m_list, &listError))
        return;
    const QString warning = listError + QStringLiteral("; the next publication makes the thumbnails again");
    m_warning = m_warning.isEmpty() ? warning : m_warning + QStringLiteral("; ") + warning;
}

void StagedGallery::keepOlderThumbs(const QHash<QString, ManifestEntry>& older)
{
    m_olderOnly = LinkOlderThumbs(m_lock.folderFd(), QFileInfo(m_staged).fileName(), older);
}

void StagedGallery::removeOlderThumbs()
{
    UnlinkOlderThumbs(m_lock.folderFd(), m_stagedId, m_olderOnly);
    m_olderOnly.clear();
}

QString StagedGallery::published(const QString& message) const
{
    if (m_staged.isEmpty())
        return message;
    // The staged folder's own name as well as the files in it.
    static const QRegularExpression stagedName(
        QStringLiteral("/\\.%1\\.new-[0-9a-f]{8}(?=/|:)").arg(GalleryThumbsFolderName));
    QString text = message;
    return text.replace(stagedName, QLatin1Char('/') + GalleryThumbsFolderName);
}

GalleryPublishResult PublishGallery(const FilmList& films, const QString& package, const QString& folder,
                                    const GallerySettings& settings, const GalleryPublishOptions& options)
{
    StagedGallery gallery;
    GalleryPublishResult result = gallery.prepare(films, package, folder, settings, options);
    if (result.ok && !gallery.commit(&result.error))
        result.ok = false;
    return result;
}

QString GalleryMissingCoversWarning(const MissingCovers& missing, const QString& coversFolder)
{
    if (missing.count == 0)
        return QString();
    QStringList quoted;
    // A title is cut short: a warning names films, it does not print them whole.
    for (const QString& title : missing.firstTitles)
        quoted << QLatin1Char('"') + (title.size() > 80 ? title.left(80) + QStringLiteral("…") : title) +
                      QLatin1Char('"');
    return QStringLiteral("%1 %2 no usable cover in %3: %4%5")
        .arg(missing.count)
        .arg(missing.count == 1 ? QStringLiteral("film of the gallery has")
                                : QStringLiteral("films of the gallery have"),
             QDir::toNativeSeparators(coversFolder), quoted.join(QStringLiteral(", ")),
             missing.count > missing.firstTitles.size() ? QStringLiteral(", …") : QString());
}
