// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The gallery's thumbnails: the size a cover is scaled to, the names of its thumbnail's files
// (after their content, so that a browser never keeps an older picture under a name it knows),
// and making thumbnails (decoded at reduced size, written as JPEG) on every core.

#include "core/export/CoverPath.h"
#include "gallery/GalleryThumbEncode.h"

#include <QByteArray>
#include <QIODevice>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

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
