// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The gallery's thumbnails: the size a cover is scaled to, the names of its thumbnail's files
// (after their content, so that a browser never keeps an older picture under a name it knows),
// and making thumbnails (decoded at reduced size, written as JPEG) on every core.

#include "core/export/CoverPath.h"
#include "gallery/GalleryPage.h"

#include <QByteArray>
#include <QIODevice>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The thumbnail's box: the card's. Screens of two pixels per CSS pixel get a second JPEG of
// twice the size, where the cover has that many pixels.
constexpr int GalleryThumbMaxWidth = GalleryCardWidth;
constexpr int GalleryThumbMaxHeight = GalleryCardHeight;
// The qualities of the thumbnails' JPEG and WebP files: WebP's scale gives about the same look
// at a lower number, in about 30 % fewer bytes.
constexpr int GalleryThumbQuality = 82;
constexpr int GalleryThumbWebpQuality = 80;

// The size a cover of that size is shown at: it fits the thumbnail box with its aspect kept,
// and a cover that fits already keeps its size (never enlarged). An empty size stays empty.
QSize GalleryThumbSize(const QSize& cover);
// The size of the 2× thumbnail: twice GalleryThumbSize where the cover has at least that many
// pixels both ways (enlarging would only add bytes), else an empty size.
QSize GalleryDoubleThumbSize(const QSize& cover);

// The forms a thumbnail has besides its JPEG, as flags.
enum GalleryThumbForm : int {
    GalleryThumbDouble = 1, // a second JPEG of twice the size, for screens of two pixels per CSS pixel
    GalleryThumbWebp = 2,   // each JPEG's picture also as WebP
};

// The name of the thumbnail's JPEG: 12 hexadecimal digits of the SHA-256 of every form's bytes,
// then ".jpg", so that a name stands for one content only.
QString GalleryThumbNameFor(const std::vector<QByteArray>& formBytes);
// The name of one form's file, from the JPEG's name: "1a2b3c4d5e6f.jpg" gives
// "1a2b3c4d5e6f-2x.jpg", "1a2b3c4d5e6f.webp" and "1a2b3c4d5e6f-2x.webp".
QString GalleryThumbFormName(const QString& jpegName, bool twice, bool webp);
// Every file of a thumbnail: its JPEG first, then the forms that flags name.
QStringList GalleryThumbFileNames(const QString& jpegName, int forms);
// True for a JPEG name as GalleryThumbNameFor gives it.
bool IsGalleryThumbName(const QString& name);
// True for the name of any form's file ("1a2b3c4d5e6f-2x.webp").
bool IsGalleryThumbFileName(const QString& name);

// The largest picture made into a thumbnail, in pixels: decoding a larger one would hold a core
// for seconds and take gigabytes.
constexpr qint64 GalleryLargestCoverPixels = 100000000;

// One thumbnail to make: the cover, named relative to the covers folder (and found below it only,
// never through a link), and the folder to write the thumbnail's files into.
struct ThumbJob {
    QString coversFolder;
    QString cover;
    QString folder;
    // The forms to make besides the 1× JPEG, where the cover and the machine allow them (the
    // benchmark sets the 1× JPEG alone beside other thumbnailers).
    int forms = GalleryThumbDouble | GalleryThumbWebp;
    QString source() const { return coversFolder + QLatin1Char('/') + cover; } // for messages
};

struct ThumbOutcome {
    bool ok = false;
    QSize size;    // the thumbnail's size when ok
    QString name;  // its JPEG's name in the folder when ok
    int forms = 0; // the other forms written (GalleryThumbForm flags)
    QString error; // otherwise: "path: reason"
    // The cover was read but the thumbnail could not be written (a full disk): a failure of the
    // publication, unlike a cover that is not a readable image.
    bool writeFailed = false;
    CoverStamp stamp; // the cover file as it was read, when ok
};

// A cover's thumbnail in every form made of it.
struct EncodedThumb {
    QSize size;            // of the 1× forms
    QByteArray jpeg;       // always, unless the cover could not be made a thumbnail
    QByteArray webp;       // where Qt has a WebP writer
    QByteArray doubleJpeg; // the 2× forms, where the cover is large enough
    QByteArray doubleWebp;
    int forms() const; // GalleryThumbForm flags
    // The forms' bytes in the order of GalleryThumbFileNames.
    std::vector<QByteArray> files() const;
};

// True when thumbnails get WebP forms: Qt's WebP writer is installed (Debian:
// qt6-image-formats-plugins).
bool GalleryWebpAvailable();

// Reads the cover at reduced size (the decoder skips what it can, keeping at least twice the
// largest form's pixels), turned upright as its EXIF orientation says, and scales it to each
// form with a Lanczos filter. A file that is not a readable image, a damaged one (one the
// decoder warns of, such as a JPEG cut short), a picture of more than GalleryLargestCoverPixels
// and a drawing that holds a script or reaches outside itself are errors (an empty jpeg), never
// a crash. shownAs names the cover in the error.
// wanted: the forms to make besides the 1× JPEG (GalleryThumbForm flags), where possible.
EncodedThumb EncodeThumbnailForms(QIODevice* cover, const QString& shownAs, QString* error,
                                  int wanted = GalleryThumbDouble | GalleryThumbWebp);
// The 1× JPEG of the same.
QByteArray EncodeThumbnail(QIODevice* cover, const QString& shownAs, QSize* size, QString* error);
// The same for the file at source.
QByteArray EncodeThumbnail(const QString& source, QSize* size, QString* error);

// Writes the bytes as a new file at path, every write checked; a failed write removes the file.
// A file already at path is taken as the same bytes (names are made from the content: two covers
// of the same picture share their thumbnail). No flush to disk: see MakeThumbnail.
bool WriteNewThumbFile(const QString& path, const QByteArray& bytes, QString* error);

// Makes one thumbnail: each form written as a new file in the job's folder, named after the
// content, every write checked; a failed write leaves no file. A cover that changes while it is read is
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
