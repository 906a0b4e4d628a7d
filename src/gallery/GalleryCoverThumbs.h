// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The thumbnails of one publication, staged: each distinct cover of the catalogue looked at
// once however many films share it, the older thumbnail reused while its cover is unchanged,
// the others made afresh.

#include "core/catalogue/FilmList.h"
#include "core/export/MissingCovers.h"
#include "gallery/GalleryManifest.h"
#include "gallery/GalleryPage.h"
#include "gallery/GalleryThumbnails.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// Where the covers are read and the thumbnails go, and how the thumbnails are made.
struct CoverThumbsPlan {
    QString coversFolder;
    QString olderThumbsFolder;           // the published thumbnails, reused while their covers are unchanged
    QString stagedFolder;                // where this publication's thumbnails are written or linked
    QHash<QString, ManifestEntry> older; // the older publication's list, by cover name
    bool refresh = false;                // reuse nothing
    int threads = 0;                     // 0: one per core
    ThumbProgressFn progress;            // covers done of all; returning false stops
};

struct StagedCoverThumbs {
    enum class End { Done, Cancelled, WriteFailed };
    End end = End::Done;
    QString writeError;                // WriteFailed: "path: reason", naming the staged folder
    std::vector<GalleryThumb> perFilm; // film i's card; an empty name where it has no thumbnail
    std::vector<ManifestEntry> list;   // the thumbnails list to keep once published
    QStringList written;               // the files made now (the reused ones are on disk already)
    QStringList unreadable;            // "path: reason" for each cover that could not be made one
    MissingCovers missing;             // the films shown with a placeholder
    qint64 made = 0;
    qint64 reused = 0;
};

StagedCoverThumbs StageCoverThumbs(const FilmList& films, const CoverThumbsPlan& plan);
