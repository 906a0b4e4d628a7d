// SPDX-License-Identifier: GPL-3.0-or-later
// Staging a gallery: the destination checks, the covers looked at once each, the thumbnails
// reused from the older gallery or made afresh, the thumbnails list and the page's files.

#include "gallery/GalleryPublish.h"

#include "core/catalogue/CatalogueText.h"
#include "gallery/GalleryCompress.h"
#include "gallery/GalleryFolder.h"
#include "gallery/GalleryManifest.h"
#include "gallery/GalleryStaleFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

#include <cerrno>
#include <cstring>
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

// A cover name from the catalogue names a file inside the covers folder, never one beside it.
bool staysInside(const QString& cover)
{
    if (cover.isEmpty() || cover.startsWith(u'/'))
        return false;
    const QStringList parts = cover.split(u'/');
    return !parts.contains(QStringLiteral("..")) && !cover.contains(QChar(0));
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

// Puts the older thumbnail into the staged folder without writing its bytes again: a hard link,
// or a copy where the file system has none. False when the older thumbnail is gone or unusable.
bool reuseThumb(const QString& older, const QString& staged)
{
    const QByteArray from = QFile::encodeName(older);
    const QByteArray to = QFile::encodeName(staged);
    if (::link(from.constData(), to.constData()) == 0)
        return true;
    if (errno == ENOENT || errno == EEXIST)
        return false;
    const QByteArray bytes = readSmallFile(older, 16 * 1024 * 1024);
    return !bytes.isEmpty() && WriteNewThumbFile(staged, bytes, nullptr);
}

} // namespace

StagedGallery::~StagedGallery()
{
    discard();
}

void StagedGallery::discard()
{
    m_files.clear(); // each removes its temporary file
    if (!m_staged.isEmpty())
        RemoveTreeNoFollow(m_staged);
    m_staged.clear();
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
        !m_lock.acquire(folder, options.waitSeconds, &failure, options.onWait, stop)) {
        result.cancelled = stopped;
        result.error = stopped ? QString() : failure.text();
        if (!stopped)
            result.failure = failure;
        if (!m_createdFrom.isEmpty())
            QDir().rmdir(m_createdFrom); // made just now, and still empty unless another run uses it
        m_createdFrom.clear();
        return result;
    }
    m_folder = QFileInfo(folder).absoluteFilePath();
    // Housekeeping first, so that older thumbnails cut off mid-swap are back before they are read.
    RemoveGalleryLeftovers(m_folder, {}, nullptr);

    const QHash<QString, ManifestEntry> older =
        ParseManifest(readSmallFile(QDir(thumbsFolder).filePath(GalleryManifestName), 256 * 1024 * 1024));
    if (!MakeHiddenFolder(m_folder, GalleryThumbsFolderName, &m_staged, &result.error)) {
        discard();
        return result;
    }

    // Each distinct cover is looked at once, however many films share it.
    std::vector<Cover> covers;
    QHash<QString, qsizetype> coverIndex;
    std::vector<qsizetype> filmCover(size_t(films.NomFilm.size()), -1);
    for (qsizetype i = 0; i < films.NomFilm.size(); ++i) {
        const QString name = films.NoJacquet.value(i);
        if (!staysInside(name))
            continue;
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
    for (size_t c = 0; c < covers.size(); ++c) {
        Cover& cover = covers[c];
        struct stat st;
        const QString path = QDir(coversFolder).filePath(cover.name);
        // A link inside the covers folder may lead anywhere on the disk: like the classic
        // export's copy, the gallery takes regular files only, and such a film has no cover.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        cover.present = true;
        cover.entry.cover = cover.name;
        cover.entry.size = qint64(st.st_size);
        cover.entry.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        const auto old = older.constFind(cover.name);
        cover.entry.thumb = GalleryThumbName(cover.name);
        // The list is trusted for sizes and times only: the thumbnail's name is the cover's own.
        const bool unchanged = old != older.constEnd() && old->size == cover.entry.size &&
                               old->mtimeNs == cover.entry.mtimeNs && old->thumb == cover.entry.thumb;
        if (unchanged &&
            reuseThumb(QDir(thumbsFolder).filePath(old->thumb), QDir(m_staged).filePath(old->thumb))) {
            cover.entry = *old;
            ++result.reused;
            if (progress && !progress(++done, total)) {
                discard();
                result.cancelled = true;
                return result;
            }
            continue;
        }
        jobs.push_back({path, QDir(m_staged).filePath(cover.entry.thumb)});
        jobCover.push_back(c);
    }

    QStringList written; // the thumbnails made, to flush to disk with the list
    const std::vector<ThumbOutcome> outcomes =
        MakeThumbnails(jobs, options.threads,
                       [&](qint64 made, qint64) { return !progress || progress(done + made, total); });
    for (size_t j = 0; j < jobs.size(); ++j) {
        const ThumbOutcome& outcome = outcomes[j];
        ManifestEntry& entry = covers[jobCover[j]].entry;
        if (outcome.writeFailed) {
            result.error = outcome.error;
            discard();
            return result;
        }
        if (!outcome.ok && outcome.error.isEmpty()) { // not begun: the progress function stopped
            discard();
            result.cancelled = true;
            return result;
        }
        if (!outcome.ok) {
            result.unreadable << outcome.error;
            entry.thumb.clear();
            continue;
        }
        entry.width = outcome.size.width();
        entry.height = outcome.size.height();
        written << jobs[j].target;
        ++result.made;
    }

    // The thumbnails each film's card shows, and the films shown with a placeholder.
    std::vector<GalleryThumb> thumbs(size_t(films.NomFilm.size()));
    for (qsizetype i = 0; i < films.NomFilm.size(); ++i) {
        const qsizetype c = filmCover[size_t(i)];
        const ManifestEntry* entry = c >= 0 && covers[size_t(c)].present ? &covers[size_t(c)].entry : nullptr;
        if (entry && !entry->thumb.isEmpty()) {
            thumbs[size_t(i)] = {GalleryThumbsFolderName + QLatin1Char('/') + entry->thumb, entry->width,
                                 entry->height};
        } else if (++result.missing.count <= 5) {
            result.missing.firstTitles << films.NomFilm.at(i);
        }
    }

    // A cover that could not be read is tried again next time: reading it may depend on what
    // the machine has (an image plugin) rather than on the file.
    std::vector<ManifestEntry> manifest;
    for (const Cover& cover : covers) {
        if (cover.present && !cover.entry.thumb.isEmpty())
            manifest.push_back(cover.entry);
    }
    const QString list = QDir(m_staged).filePath(GalleryManifestName);
    written << list;
    // Reused thumbnails are on disk already: only what was written now is flushed.
    if (!WriteNewThumbFile(list, ManifestText(manifest), &result.error) ||
        !SyncFolderFiles(m_staged, written, &result.error) ||
        !stagePageFiles(films, thumbs, settings, &result.error)) {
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
    // Housekeeping: what an interrupted publication left; one that stays harms nothing.
    QStringList names;
    for (const GalleryFile& file : files)
        names << file.name;
    RemoveGalleryLeftovers(m_folder, names, nullptr, m_staged);
    for (const GalleryFile& file : files) {
        const QString clean = QDir::cleanPath(file.name);
        if (clean.isEmpty() || clean.startsWith(u'/') || clean.startsWith(QLatin1String("..")) ||
            clean.section(u'/', 0, 0) == GalleryThumbsFolderName)
            return fail(error, file.name, QStringLiteral("not a name inside the gallery folder"));
        const QString path = QDir(m_folder).filePath(clean);
        ExportError failure;
        StagedFile staged;
        if ((clean.contains(u'/') && !MakeFolderPath(QFileInfo(path).absolutePath(), &failure)) ||
            !staged.write(path, file.bytes, &failure)) {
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
    const QString thumbs = QDir(m_folder).filePath(GalleryThumbsFolderName);
    QString older;
    if (!PutFolderInPlace(m_staged, thumbs, &older, error)) {
        discard();
        return false;
    }
    QStringList placed;
    for (StagedFile& file : m_files) {
        ExportError failure;
        placed << QFileInfo(file.path()).fileName();
        if (!file.commit(&failure)) {
            *error = failure.text();
            // The older thumbnails go back with the older page; should that fail, the new
            // thumbnails stay, which the older page's names still find.
            if (!TakeFolderBack(m_staged, thumbs, older))
                m_staged.clear();
            discard();
            return false;
        }
    }
    m_files.clear();
    // What an older page had and this one has not: a stale twin would be sent in a file's place.
    QString staleError;
    RemoveStaleGalleryFiles(m_folder, placed, &staleError);
    m_staged.clear();
    m_createdFrom.clear();
    const bool synced = SyncFolderEntries(m_folder, error);
    // The older thumbnails last: should they stay, the next publication removes them.
    if (!older.isEmpty())
        RemoveTreeNoFollow(older);
    m_lock.release();
    return synced;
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
