// SPDX-License-Identifier: GPL-3.0-or-later
// A publication's thumbnails: the covers looked at once each, reused or made, and what each
// film's card shows.

#include "gallery/GalleryCoverThumbs.h"

#include "core/export/CoverPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// What the publication knows of one distinct cover of the catalogue.
struct Cover {
    QString name;
    bool present = false; // a regular file (after links)
    ManifestEntry entry;  // size, time and, once known, the thumbnail
};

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
    QFile file(older);
    constexpr qint64 LargestThumbnail = 16 * 1024 * 1024;
    if (!file.open(QIODevice::ReadOnly) || file.size() > LargestThumbnail)
        return false;
    const QByteArray bytes = file.readAll();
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

// The distinct covers the films name, each once, and the index of each film's cover among
// them (-1: no cover, or a name that leads out of the covers folder).
std::vector<Cover> distinctCovers(const FilmList& films, std::vector<qsizetype>* filmCover)
{
    std::vector<Cover> covers;
    QHash<QString, qsizetype> coverIndex;
    filmCover->assign(size_t(films.titles.size()), -1);
    for (qsizetype i = 0; i < films.titles.size(); ++i) {
        const QString name = films.coverNames.value(i);
        if (CoverNameParts(name).isEmpty())
            continue;
        auto found = coverIndex.constFind(name);
        if (found == coverIndex.constEnd()) {
            found = coverIndex.insert(name, qsizetype(covers.size()));
            covers.push_back({name, false, {}});
        }
        (*filmCover)[size_t(i)] = *found;
    }
    return covers;
}

// Looks at each cover: a thumbnail whose cover is unchanged is reused, the others are left to
// make (their indexes in jobCover). False when the progress function stopped the publication.
bool reuseUnchanged(std::vector<Cover>& covers, const CoverThumbsPlan& plan, std::vector<ThumbJob>* jobs,
                    std::vector<size_t>* jobCover, StagedCoverThumbs* staged)
{
    const qint64 total = qint64(covers.size());
    const int coversFd =
        ::open(QFile::encodeName(plan.coversFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool going = true;
    for (size_t c = 0; c < covers.size() && going; ++c) {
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
        const auto old = plan.refresh ? plan.older.constEnd() : plan.older.constFind(cover.name);
        const bool unchanged = old != plan.older.constEnd() && old->stamp == cover.entry.stamp;
        if (unchanged && reuseThumb(plan.olderThumbsFolder, plan.stagedFolder, *old)) {
            cover.entry = *old;
            ++staged->reused;
            going = !plan.progress || plan.progress(staged->reused, total);
            continue;
        }
        jobs->push_back({plan.coversFolder, cover.name, plan.stagedFolder});
        jobCover->push_back(c);
    }
    if (coversFd >= 0)
        ::close(coversFd);
    return going;
}

// Takes in the thumbnails made. False when one could not be written or the publication was
// stopped before it was begun.
bool takeMade(const std::vector<ThumbOutcome>& outcomes, const std::vector<size_t>& jobCover,
              std::vector<Cover>& covers, const QString& stagedFolder, StagedCoverThumbs* staged)
{
    for (size_t j = 0; j < outcomes.size(); ++j) {
        const ThumbOutcome& outcome = outcomes[j];
        ManifestEntry& entry = covers[jobCover[j]].entry;
        if (outcome.writeFailed) {
            staged->end = StagedCoverThumbs::End::WriteFailed;
            staged->writeError = outcome.error;
            return false;
        }
        if (!outcome.ok && outcome.error.isEmpty()) { // not begun: the progress function stopped
            staged->end = StagedCoverThumbs::End::Cancelled;
            return false;
        }
        if (!outcome.ok) {
            staged->unreadable << outcome.error;
            entry.thumb.clear();
            continue;
        }
        entry.thumb = outcome.name;
        entry.forms = outcome.forms;
        entry.width = outcome.size.width();
        entry.height = outcome.size.height();
        entry.stamp = outcome.stamp; // the cover as it was read, should it have changed since
        for (const QString& name : GalleryThumbFileNames(outcome.name, outcome.forms))
            staged->written << QDir(stagedFolder).filePath(name);
        ++staged->made;
    }
    return true;
}

} // namespace

StagedCoverThumbs StageCoverThumbs(const FilmList& films, const CoverThumbsPlan& plan)
{
    StagedCoverThumbs staged;
    std::vector<qsizetype> filmCover;
    std::vector<Cover> covers = distinctCovers(films, &filmCover);
    std::vector<ThumbJob> jobs;
    std::vector<size_t> jobCover;
    if (!reuseUnchanged(covers, plan, &jobs, &jobCover, &staged)) {
        staged.end = StagedCoverThumbs::End::Cancelled;
        return staged;
    }
    const qint64 reused = staged.reused;
    const qint64 total = qint64(covers.size());
    const std::vector<ThumbOutcome> outcomes = MakeThumbnails(jobs, plan.threads, [&](qint64 made, qint64) {
        return !plan.progress || plan.progress(reused + made, total);
    });
    if (!takeMade(outcomes, jobCover, covers, plan.stagedFolder, &staged))
        return staged;

    // The thumbnails each film's card shows, and the films shown with a placeholder.
    staged.perFilm.resize(size_t(films.titles.size()));
    for (qsizetype i = 0; i < films.titles.size(); ++i) {
        const qsizetype c = filmCover[size_t(i)];
        const ManifestEntry* entry = c >= 0 && covers[size_t(c)].present ? &covers[size_t(c)].entry : nullptr;
        if (entry && !entry->thumb.isEmpty()) {
            staged.perFilm[size_t(i)] = {GalleryThumbsFolderName + QLatin1Char('/') + entry->thumb,
                                         entry->width, entry->height, entry->forms};
        } else if (++staged.missing.count <= 5) {
            staged.missing.firstTitles << films.titles.at(i);
        }
    }
    // A cover that could not be read is tried again next time: reading it may depend on what
    // the machine has (an image plugin) rather than on the file.
    for (const Cover& cover : covers) {
        if (cover.present && !cover.entry.thumb.isEmpty())
            staged.list.push_back(cover.entry);
    }
    return staged;
}
