// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The films' data as the gallery page receives it: the films in title order, cut into pieces
// that the page loads one after the other once its first cards are on screen, and the settings
// the page's script needs before any piece has arrived.

#include "core/catalogue/FilmList.h"
#include "gallery/GalleryPage.h"
#include "gallery/GalleryWords.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The most films one data file holds: small enough that a slow phone parses a piece between
// two frames, large enough that a big catalogue needs few requests.
constexpr int GalleryPieceFilms = 2000;

// The folder every thumbnail lies in; the data names thumbnails relative to it.
inline const char* const GalleryThumbsPrefix = "thumbs/";

// One film as the page shows it: its plain texts and its thumbnail (none when it has no size).
struct GalleryEntry {
    qsizetype index = 0; // in the catalogue: what the page's address names a film by
    QString title;
    QString key; // the folded title the films are ordered by
    QString media;
    QString duration;
    GalleryThumb thumb;
};

// Every film, in title order: by folded key (numbers by value), then title, then catalogue
// order, so that the same films always give the same page whatever the machine's locale.
std::vector<GalleryEntry> GalleryEntries(const FilmList& films, const std::vector<GalleryThumb>& thumbs);

// The name of the data file that holds the films of piece number (from 1), before its content's
// hash is put in (GalleryHashedName).
QString GalleryPieceName(int number);

// The name a page file is published under: its content's hash (12 hexadecimal digits of its
// SHA-256) before the extension, "films-3.js" giving "films-3.1a2b3c4d5e6f.js", so that a
// browser that kept an older file never takes it for the new one.
QString GalleryHashedName(const QString& name, const QByteArray& bytes);

// The data file of the films [from, to): an ASCII script that hands one object of arrays
// (catalogue index, title, media as an index into that piece's media names, duration,
// thumbnail's JPEG relative to the thumbnails folder, its width and height, and its other forms
// as GalleryThumbForm flags: the page names them after the JPEG) to the page.
QByteArray GalleryPieceScript(const std::vector<GalleryEntry>& entries, size_t from, size_t to);

// What the page's script needs from the start, as JSON fit for a data block in the page: the
// search prefix (empty when it is no web address) and the replacement text, the number of
// films, the data files' names in order, and the words the script writes.
QByteArray GallerySetupJson(const GallerySettings& settings, const GalleryWords& words, qint64 total,
                            const QStringList& pieceNames);
