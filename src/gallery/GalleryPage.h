// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The gallery page: index.html, with its style and its first cards in it, and the script and
// data files it needs, built from the film list and the thumbnails made for it. Pure text
// work: no file is read or written here.

#include "core/catalogue/FilmList.h"
#include "core/pages/PageSettings.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The box a card shows its cover in, in CSS pixels; thumbnails are made at twice that at most.
constexpr int GalleryCardWidth = 200;
constexpr int GalleryCardHeight = 280;
// The cards index.html holds as they are, in title order: a phone's first screens, painted
// as soon as the page arrives, before any script or data has.
constexpr int GalleryFirstCards = 60;

// One film's thumbnail as the page shows it.
struct GalleryThumb {
    QString file;  // relative to the gallery folder ("thumbs/…"); empty: the card shows a placeholder
    int width = 0; // the thumbnail's size in pixels, 0 when there is no file
    int height = 0;
    int forms = 0; // its other forms (GalleryThumbForm flags): a 2× JPEG, WebP beside each JPEG
};

struct GallerySettings {
    PageSettings page;                       // page title, search prefix, replacement text
    QString language = QStringLiteral("fr"); // "fr" or "en": the page's lang and its own words
    // The classic list page published beside the gallery, as a link relative to the gallery's
    // folder ("../pages/indexL.html"), or empty: offered to visitors without JavaScript.
    QString classicListLink;
};

struct GalleryFile {
    QString name; // relative to the gallery folder: "index.html", …
    QByteArray bytes;
};

// The files of the page (the thumbnails excepted): index.html, its scripts (gallery-data.js,
// gallery-cards.js, gallery-list.js, gallery-detail.js, gallery-start.js) and the data files
// films-1.js, films-2.js, …; thumbs[i] belongs to films[i] and thumbs has as many entries as
// films.
std::vector<GalleryFile> GalleryPageFiles(const FilmList& films, const std::vector<GalleryThumb>& thumbs,
                                          const GallerySettings& settings);

// The link from a gallery in galleryFolder to the classic list page (indexL.html) exported into
// pagesFolder, relative, as GallerySettings::classicListLink takes it.
QString GalleryClassicListLink(const QString& galleryFolder, const QString& pagesFolder);
