// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The gallery's thumbnails: the size a cover is scaled to, the stable name of its thumbnail,
// and making thumbnails (decoded at reduced size, written as JPEG) on every core.

#include "core/export/CoverPath.h"
#include "gallery/GalleryPage.h"

#include <QByteArray>
#include <QIODevice>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

// The largest thumbnail: twice the card's box, for screens of two pixels per CSS pixel.
constexpr int GalleryThumbMaxWidth = 2 * GalleryCardWidth;
constexpr int GalleryThumbMaxHeight = 2 * GalleryCardHeight;
// The JPEG quality of the thumbnails.
constexpr int GalleryThumbQuality = 82;

// The size a cover of that size is shown at: it fits the thumbnail box with its aspect kept,
// and a cover that fits already keeps its size (never enlarged). An empty size stays empty.
QSize GalleryThumbSize(const QSize& cover);

// The thumbnail's file name for a cover name relative to the covers folder: the same name for
// the same cover every time, made of letters, digits, '-' and '_' only, ending in ".jpg", and
// different for different cover names (a hash of the whole name is part of it).
QString GalleryThumbName(const QString& coverName);

// The largest picture made into a thumbnail, in pixels: decoding a larger one would hold a core
// for seconds and take gigabytes.
constexpr qint64 GalleryLargestCoverPixels = 100000000;

// One thumbnail to make: the cover, named relative to the covers folder (and found below it only,
// never through a link), and the path to write the thumbnail to.
struct ThumbJob {
    QString coversFolder;
    QString cover;
    QString target;
    QString source() const { return coversFolder + QLatin1Char('/') + cover; } // for messages
};

struct ThumbOutcome {
    bool ok = false;
    QSize size;    // the thumbnail's size when ok
    QString error; // otherwise: "path: reason"
    // The cover was read but the thumbnail could not be written (a full disk): a failure of the
    // publication, unlike a cover that is not a readable image.
    bool writeFailed = false;
    CoverStamp stamp; // the cover file as it was read, when ok
};

// Reads the cover at reduced size (the decoder skips what it can), turned upright as its EXIF
// orientation says, and gives the thumbnail's JPEG bytes. A file that is not a readable image,
// a damaged one (one the decoder warns of, such as a JPEG cut short), a picture of more than
// GalleryLargestCoverPixels and a drawing that holds a script or reaches outside itself are
// errors, never a crash. shownAs names the cover in the error.
QByteArray EncodeThumbnail(QIODevice* cover, const QString& shownAs, QSize* size, QString* error);
// The same for the file at source.
QByteArray EncodeThumbnail(const QString& source, QSize* size, QString* error);

// Writes the bytes as a new file at path (which must not exist), every write checked; a failed
// write removes the file. No flush to disk: see MakeThumbnail.
bool WriteNewThumbFile(const QString& path, const QByteArray& bytes, QString* error);

// Makes one thumbnail: the JPEG bytes written as a new file at target (which must not exist),
// every write checked; a failed write leaves no file. A cover that changes while it is read is
// read again, up to three times, then given up as an error. The data is not flushed to disk
// here: the caller syncs the folder once every thumbnail is in it.
ThumbOutcome MakeThumbnail(const ThumbJob& job);

// Called with the thumbnails made so far and the number to make; returning false stops the
// work (the thumbnails not yet begun are left undone, with ok false and an empty error). It is
// called from the worker threads, one call at a time.
using ThumbProgressFn = std::function<bool(qint64 done, qint64 total)>;

// Makes every thumbnail, on threads threads at once (0: as many as the machine has cores).
// outcomes[i] belongs to jobs[i].
std::vector<ThumbOutcome> MakeThumbnails(const std::vector<ThumbJob>& jobs, int threads = 0,
                                         const ThumbProgressFn& progress = {});
