// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The covers an export cannot publish: films without a cover file, and entries of the covers
// folder that are not copied, each told in one line.

#include "core/catalogue/FilmList.h"

#include <QString>
#include <QStringList>

// A catalogue title with its character references decoded ("Film &amp; co" reads "Film & co"),
// as a message names it.
QString TitleAsRead(const QString& title);

// The films whose cover is not a file in the covers folder (or have no cover name), or is a
// drawing that is not copied as it is not inert.
struct MissingCovers {
    qint64 count = 0;
    QStringList firstTitles; // the titles of the first five of them, in catalogue order, cut to 80 characters
};
MissingCovers CountMissingCovers(const FilmList& films, const QString& coversFolder);

// One line (no line end) telling the missing covers, or "" when none is missing:
// 3 films have no cover file in /x/Jaquettes: "A", "B", "C"
QString MissingCoversWarning(const MissingCovers& missing, const QString& coversFolder);

// One line (no line end) telling the skipped entries, or "" when none was skipped:
// 2 links or special files in /x/Jaquettes were not copied: "a.jpg", "b"
QString SkippedEntriesWarning(const QStringList& skipped, const QString& source);

// One line (no line end) telling the drawings that were not copied, or "" when none was:
// 2 drawings in /x/Jaquettes were not copied, as they hold a script, an event attribute, an
// external reference or a foreignObject: "a.svg", "b.svg"
QString RefusedDrawingsWarning(const QStringList& refused, const QString& source);
