// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Publishing the gallery into a folder: the thumbnails, made again only for covers that changed
// since the last publication, and the page's files, all staged beside the older gallery and put
// in place together once everything is written.

#include "core/export/ExportFiles.h"
#include "gallery/GalleryManifest.h"
#include "gallery/GalleryPage.h"
#include "gallery/GalleryThumbnails.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// How a publication runs, besides what it publishes.
struct GalleryPublishOptions {
    // Called with the covers done (thumbnails reused or made) and the number of covers; while the
    // publication waits for another one into the same folder, with (0, 0). Returning false
    // cancels it. Called from the worker threads, one call at a time.
    ThumbProgressFn progress;
    int threads = 0;              // threads making thumbnails at once; 0: one per core
    double waitSeconds = 60;      // how long to wait for another publication or export into the folder
    std::function<void()> onWait; // called once, when the publication has to wait
    // When progress is asked while waiting: periodically, or only once a signal caught wakes the wait.
    WakeUps waitWakeUps = WakeUps::Periodically;
    bool refresh = false; // make every thumbnail again, reusing none of the older gallery's
    // Replace a "thumbs" folder that no publication of the gallery made (it holds other files than
    // the gallery's thumbnails), deleting what it holds; otherwise the publication is refused.
    bool replaceForeign = false;
    // Where the thumbnails' list is kept (see GalleryManifestPath); "": GalleryManifestFolder().
    QString listFolder;
};

// Why a folder was refused before anything was written into it.
enum class GalleryRefusal {
    None,
    ForeignThumbs, // "thumbs" is a folder that no publication of the gallery made
    ClassicPages,  // "index.html" is the classic export's table page
};

struct GalleryPublishResult {
    bool ok = false;        // the gallery is staged (prepare) or in place (publish)
    bool cancelled = false; // the progress function asked to stop; ok is false
    QString error;          // on failure: "path: reason"
    ExportError failure;    // the same failure as a kind, where the folder's checks or lock gave one
    GalleryRefusal refusal = GalleryRefusal::None; // what the folder holds that the gallery would replace
    // The films whose card shows a placeholder: no cover name, no such file in the covers folder,
    // or a file that could not be made into a thumbnail.
    MissingCovers missing;
    QStringList unreadable; // "path: reason" for each cover file that could not be made a thumbnail
    qint64 made = 0;        // thumbnails made
    qint64 reused = 0;      // thumbnails kept from the older publication
};

// The gallery in two steps. prepare() checks the folder (it must not lie in the catalogue's
// covers folder, nor may its thumbnails folder hold the catalogue), creates it when missing,
// removes what an interrupted publication left, and stages the thumbnails and the page's
// files; commit() puts them in place. A gallery staged and not committed is removed when the
// object is destroyed or discarded, and the folder keeps its older gallery as it was (a folder
// the publication made and left empty goes again).
class StagedGallery
{
public:
    StagedGallery() = default;
    StagedGallery(const StagedGallery&) = delete;
    StagedGallery& operator=(const StagedGallery&) = delete;
    ~StagedGallery();

    // The covers are those of the package's covers folder. The folder's lock (shared with the
    // classic export) is held from here until the gallery is committed or discarded.
    GalleryPublishResult prepare(const FilmList& films, const QString& package, const QString& folder,
                                 const GallerySettings& settings,
                                 const GalleryPublishOptions& options = GalleryPublishOptions());
    // Swaps the thumbnails folder with the older one in one step where the file system can,
    // renames the page's files into place (index.html last), syncs the folder and only then
    // removes the older thumbnails, as the classic export's commit does (its journal included,
    // so that a publication killed midway is finished by the next one). A failure before the
    // last rename puts the older thumbnails and files back; one after it only warns (warning()).
    bool commit(QString* error);
    void discard();
    // After commit(): a warning that did not fail it (the thumbnails' list could not be kept), or "".
    const QString& warning() const { return m_warning; }

private:
    bool takeFolder(const QString& folder, const GalleryPublishOptions& options,
                    GalleryPublishResult& result);
    QHash<QString, ManifestEntry> readOlderList(const QString& thumbsFolder, const QString& chosenFolder);
    bool stagePageFiles(const FilmList& films, const std::vector<GalleryThumb>& thumbs,
                        const GallerySettings& settings, QString* error);

    // Between the thumbnails' swap and the new page's rename, the older page is still shown: the
    // older thumbnails that the new ones do not replace are linked into the staged folder, so
    // that it finds every picture it names, and removed once the new page is in place.
    void keepOlderThumbs(const QHash<QString, ManifestEntry>& older);
    void removeOlderThumbs();
    void keepList();
    // A message naming the published thumbnails rather than the staged ones.
    QString published(const QString& message) const;

    QString m_folder;
    QString m_tag;    // shared by every staged entry of this publication
    QString m_staged; // the hidden thumbnails folder, empty when none
    exportfs::FileId m_stagedId;
    QString m_warning;
    QList<QByteArray> m_olderOnly; // the older thumbnails linked in by keepOlderThumbs()
    QString m_listPath;            // where the thumbnails' list goes once the gallery is in place
    QByteArray m_list;
    std::vector<StagedFile> m_files;
    ExportFolderLock m_lock;
    QString m_createdFrom; // the highest folder this publication made, removed again on failure
};

// prepare() then commit().
GalleryPublishResult PublishGallery(const FilmList& films, const QString& package, const QString& folder,
                                    const GallerySettings& settings,
                                    const GalleryPublishOptions& options = GalleryPublishOptions());

// Removes what an interrupted publication left in folder: hidden staged thumbnails folders
// (".thumbs.new-XXXXXXXX") and hidden staged page files (".NAME.new-XXXXXXXX" for the names
// given). An older thumbnails folder left hidden (".thumbs.old-XXXXXXXX") is put back when the
// folder has no "thumbs", and removed only when it has. Run under the folder's lock, so that no
// running publication's entries are taken. False, with error, when one of them
// could not be removed. keep names a staging folder of the running publication, left alone.
bool RemoveGalleryLeftovers(const QString& folder, const QStringList& pageFileNames, QString* error,
                            const QString& keep = QString());

// One line (no line end) telling the films shown without a cover, or "" when none:
// 3 films of the gallery have no usable cover in /x/Jaquettes: "A", "B", "C"
QString GalleryMissingCoversWarning(const MissingCovers& missing, const QString& coversFolder);
