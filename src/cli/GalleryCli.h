// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export tool's gallery: the --gallery option and the publication into its folder, around
// the classic export when both are asked for, from the one reading of the catalogue.

#include "cli/RunSummary.h"
#include "core/catalogue/FilmList.h"
#include "core/pages/PageSettings.h"

#include <QString>
#include <functional>

#include <QCommandLineOption>

class QCommandLineParser;
struct Options;

// The gallery folder asked for, "" when none. Returns -1 to go on, or the exit status once a wrong
// use has been told (an empty folder, with --page, or the same folder as --output).
int readGalleryOption(const QCommandLineParser& parser, QString* folder);

// Publishes the gallery of the films into folder. The thumbnails and the page are staged first;
// then classicExport runs (the pages of --output, or nothing) and only when it succeeds is the
// gallery put in place, so that a failure of either leaves the older gallery as it was. Answers
// the exit status: classicExport's, 75 when another publication or export held the folder over
// waitSeconds, or 3 when the gallery cannot be written (a "thumbs" folder that no publication
// made, unless replaceForeign, or the classic pages in the folder included). An interrupt or a termination
// while the gallery is staged removes what was staged and ends the tool by the signal.
int publishGalleryFromTool(const FilmList& films, const QString& package, const QString& folder,
                           const Options& toolOptions, const std::function<int()>& classicExport,
                           RunSummary& summary);
