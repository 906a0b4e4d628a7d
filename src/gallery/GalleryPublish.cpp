// SPDX-License-Identifier: GPL-3.0-or-later
// Staging a gallery: the destination checks, the covers looked at once each, the thumbnails
// reused from the older gallery or made afresh, the thumbnails list and the page's files.

#include "gallery/GalleryPublish.h"

#include "core/catalogue/CatalogueText.h"
#include "core/export/CoverPath.h"
#include "gallery/GalleryCompress.h"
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

// What the publication knows of one distinct cover of the catalogue.
struct Cover {
    QString name;
    bool present = false; // a regular file (after links)
    ManifestEntry entry;  // size, time and, once known, the thumbnail
};

QByteArray readSmallFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return QByteArray();
    return file.readAll();
}

// Puts one older file into the staged folder without writing its bytes again: a hard link, or a
// copy where the file system has none. A file already staged is the same content (names are made
// from it). False when the older file is gone or unusable.
bool reuseFile(const QString& older, const QString& staged)
{
    const QByteArray from = QFile::encodeName(older);
    const QByteArray to = QFile::encodeName(staged);
    if (::link(from.constData(), to.constData()) == 0 || errno == EEXIST)
        return true;
    if (errno == ENOENT)
        return false;
    const QByteArray bytes = readSmallFile(older, 16 * 1024 * 1024);
    return !bytes.isEmpty() && WriteNewThumbFile(staged, bytes, nullptr);
}

// Every file of the older thumbnail, or none when one is missing (it is then made again).
bool reuseThumb(const QString& olderFolder, const QString& stagedFolder, const ManifestEntry& entry)
{
    const QStringList names = GalleryThumbFileNames(entry.thumb, entry.forms);
    for (const QString& name : names) {
        if (!QFileInfo(QDir(olderFolder).filePath(name)).isFile())
            return false;
    }
    for (const QString& name : names) {
        if (!reuseFile(QDir(olderFolder).filePath(name), QDir(stagedFolder).filePath(name)))
            return false;
    }
    return true;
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
    const ThumbProgressFn& progress = options.progress;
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
    ExportError failure;
    bool stopped = false;
    const auto stop = [&] { return stopped = progress && !progress(0, 0); };
    if (!MakeFolderPath(folder, &failure, &m_createdFrom) ||
        !m_lock.acquire(folder, options.waitSeconds, &failure, options.onWait, stop, options.waitWakeUps)) {
        result.cancelled = stopped;
        result.error = stopped ? QString() : failure.text();
        if (!stopped)
            result.failure = failure;
        if (!m_createdFrom.isEmpty())
            QDir().rmdir(m_createdFrom); // made just now, and still empty unless another run uses it
        m_createdFrom.clear();
        return result;
    }
    m_folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    m_tag = NewExportTag();
    const int folderFd = m_lock.folderFd();
    // Housekeeping first: a publication killed midway is finished, and older thumbnails cut off
    // mid-swap are back before they are read.
    QStringList mended;
    if (!RecoverExportFolder(folderFd, m_folder, &mended, &failure) ||
        !CheckGalleryFolder(folderFd, m_folder, options.replaceForeign, result)) {
        if (result.error.isEmpty())
            result.error = failure.text();
        discard();
        return result;
    }

    // The list kept for this folder, or the one an older publication kept in its thumbnails.
    struct stat folderStat;
    const QString listFolder = options.listFolder.isEmpty() ? GalleryManifestFolder() : options.listFolder;
    m_listPath = listFolder.isEmpty() || ::fstat(folderFd, &folderStat) != 0
                     ? QString()
                     : GalleryManifestPath(listFolder, folderStat.st_dev, folderStat.st_ino);
    constexpr qint64 LargestList = 256 * 1024 * 1024;
    QHash<QString, ManifestEntry> older = ParseManifest(readSmallFile(m_listPath, LargestList));
    if (older.isEmpty())
        older = ParseManifest(readSmallFile(QDir(thumbsFolder).filePath(GalleryManifestName), LargestList));
    const QByteArray stagedName =
        QFile::encodeName(QStringLiteral(".%1.new-%2").arg(GalleryThumbsFolderName, m_tag));
    if (::mkdirat(folderFd, stagedName.constData(), 0777) != 0) {
        result.error = ExportError::system(m_folder, errno).text();
        discard();
        return result;
    }
    m_staged = QDir(m_folder).filePath(QFile::decodeName(stagedName));
    m_stagedId = exportfs::idAt(folderFd, stagedName);

    // Each distinct cover is looked at once, however many films share it.
    std::vector<Cover> covers;
    QHash<QString, qsizetype> coverIndex;
    std::vector<qsizetype> filmCover(size_t(films.titles.size()), -1);
    for (qsizetype i = 0; i < films.titles.size(); ++i) {
        const QString name = films.coverNames.value(i);
        if (CoverNameParts(name).isEmpty())
            continue; // no cover, or a name that leads out of the covers folder
        auto found = coverIndex.constFind(name);
        if (found == coverIndex.constEnd()) {
            found = coverIndex.insert(name, qsizetype(covers.size()));
            covers.push_back({name, false, {}});
        }
        filmCover[size_t(i)] = *found;
    }

    const qint64 total = qint64(covers.size());
    qint64 done = 0;
    std::vector<ThumbJob> jobs;
    std::vector<size_t> jobCover;
    const int coversFd =
        ::open(QFile::encodeName(coversFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (size_t c = 0; c < covers.size(); ++c) {
        Cover& cover = covers[c];
        struct stat st;
        // A link inside the covers folder (the cover's own or a folder's on its way) may lead
        // anywhere on the disk: like the classic export's copy, the gallery takes regular files
        // reached through real folders only, and such a film has no cover.
        if (coversFd < 0 || !StatCoverBelow(coversFd, cover.name, &st) || !S_ISREG(st.st_mode))
            continue;
        cover.present = true;
        cover.entry.cover = cover.name;
        cover.entry.stamp = StampOf(st);
        const auto old = options.refresh ? older.constEnd() : older.constFind(cover.name);
        const bool unchanged = old != older.constEnd() && old->stamp == cover.entry.stamp;
        if (unchanged && reuseThumb(thumbsFolder, m_staged, *old)) {
            cover.entry = *old;
            ++result.reused;
            if (progress && !progress(++done, total)) {
                if (coversFd >= 0)
                    ::close(coversFd);
                discard();
                result.cancelled = true;
                return result;
            }
            continue;
        }
        jobs.push_back({coversFolder, cover.name, m_staged});
        jobCover.push_back(c);
    }
    if (coversFd >= 0)
        ::close(coversFd);

    QStringList written; // the thumbnails made, to flush to disk
    const std::vector<ThumbOutcome> outcomes =
        MakeThumbnails(jobs, options.threads,
                       [&](qint64 made, qint64) { return !progress || progress(done + made, total); });
    for (size_t j = 0; j < jobs.size(); ++j) {
        const ThumbOutcome& outcome = outcomes[j];
        ManifestEntry& entry = covers[jobCover[j]].entry;
        if (outcome.writeFailed) {
            result.error = published(outcome.error);
            discard();
            return result;
        }
        if (!outcome.ok && outcome.error.isEmpty()) { // not begun: the progress function stopped
            discard();
            result.cancelled = true;
            return result;
        }
        if (!outcome.ok) {
            result.unreadable << published(outcome.error);
            entry.thumb.clear();
            continue;
        }
        entry.thumb = outcome.name;
        entry.forms = outcome.forms;
        entry.width = outcome.size.width();
        entry.height = outcome.size.height();
        entry.stamp = outcome.stamp; // the cover as it was read, should it have changed since
        for (const QString& name : GalleryThumbFileNames(outcome.name, outcome.forms))
            written << QDir(m_staged).filePath(name);
        ++result.made;
    }

    // The thumbnails each film's card shows, and the films shown with a placeholder.
    std::vector<GalleryThumb> thumbs(size_t(films.titles.size()));
    for (qsizetype i = 0; i < films.titles.size(); ++i) {
        const qsizetype c = filmCover[size_t(i)];
        const ManifestEntry* entry = c >= 0 && covers[size_t(c)].present ? &covers[size_t(c)].entry : nullptr;
        if (entry && !entry->thumb.isEmpty()) {
            thumbs[size_t(i)] = {GalleryThumbsFolderName + QLatin1Char('/') + entry->thumb, entry->width,
                                 entry->height, entry->forms};
        } else if (++result.missing.count <= 5) {
            result.missing.firstTitles << films.titles.at(i);
        }
    }

    // A cover that could not be read is tried again next time: reading it may depend on what
    // the machine has (an image plugin) rather than on the file.
    std::vector<ManifestEntry> manifest;
    for (const Cover& cover : covers) {
        if (cover.present && !cover.entry.thumb.isEmpty())
            manifest.push_back(cover.entry);
    }
    keepOlderThumbs(older);
    m_list = ManifestText(manifest);
    // Reused thumbnails are on disk already: only what was written now is flushed.
    if (!SyncFolderFiles(m_staged, written, &result.error) ||
        !stagePageFiles(films, thumbs, settings, &result.error)) {
        result.error = published(result.error);
        discard();
        return result;
    }
    result.ok = true;
    return result;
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
