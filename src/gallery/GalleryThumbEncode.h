// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A cover made into a thumbnail in memory: the sizes of its forms, and the reduced decode and
// the Lanczos scaling that make them.

#include "gallery/GalleryPage.h"

#include <QByteArray>
#include <QIODevice>
#include <QSize>
#include <QString>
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

// The largest picture made into a thumbnail, in pixels: decoding a larger one would hold a core
// for seconds and take gigabytes.
constexpr qint64 GalleryLargestCoverPixels = 100000000;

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
